#pragma once
// The lucky wheel: a ticket buys a spin of a prize wheel that pays coins or diamonds.
//
// The prize is settled as the spin starts: the starting speed is drawn from a short table and
// the slowing is a fixed rule (× 0.956 a tick until below 0.5° a tick, about three and a half
// seconds), so each starting speed stops the wheel at one angle, where the art draws that speed's
// prize. At rest the pointer stands in the middle of the top prize; the prizes' pictures stay
// upright as the wheel turns.
//
//   ready     --spin tap, a ticket-->  spinning  (the advert button takes no input)
//   spinning  --speed below 0.5-->     prize shown, 2 s wait, 0.3 s back to the rest angle
//   returning --back at 0-->           ready
//   any       --the cross (or the back key)-->  closed, the wheel at rest; a prize still turning
//                                      shows in the status display at once
//
// The advert button gives one ticket 0.5 s after its tap (and shows the interstitial when one is
// loaded); without an advertising service it is not shown at all. A ticket that comes while the wheel turns, waits or returns only adds to the count: the
// buttons get their looks back when the wheel is at rest, so it can never start a second spin.
// A spin's ticket and its prize are saved together as the spin starts (the prize is shown when the
// wheel stops), so a game ended mid-spin keeps both; the advert ticket saves too.
#include <memory>
#include <string>
#include <vector>

#include "core/hud.h"
#include "core/shell.h"
#include "stage/clip.h"
#include "stage/stage.h"

namespace glimmer {

class LuckyWheel : public stage::Clip, public shell::SpinButtonPanel {
public:
    static constexpr double kFriction = 0.956;
    static constexpr double kStopSpeed = 0.5;
    static constexpr double kClickSpeed = 15;
    static constexpr double kWaitSeconds = 2;
    static constexpr double kReturnSeconds = 0.3;
    static constexpr double kAdTicketSeconds = 0.5;
    static constexpr int kPrizes = 8;
    /// The thirteen entries a spin draws its starting speed from (degrees a tick).
    static const std::vector<int>& speedTable();
    struct Prize {
        int coins = 0, diamonds = 0;
    };
    static Prize prizeOf(int startingSpeed);
    /// Where the rule stops a wheel started at `speed`, in degrees turned (not reduced).
    static double stoppingAngle(int speed);

    LuckyWheel();
    ~LuckyWheel() override;
    static std::vector<std::string> contract();

    void resetSpinButton() override;
    void spinTapped();
    void adTapped();
    void exitTapped();
    void spinTick();
    /// Turns each prize back by the wheel's turn, so its picture stays upright.
    void keepPrizesUpright();

    enum class State { Ready, Spinning, Waiting, Returning };
    State state() const { return state_; }
    int startingSpeed() const { return startingSpeed_; }
    double speed() const { return speed_; }
    /// Degrees turned in this spin (the node's rotation is this, reduced).
    double angle() const { return angle_; }

private:
    void drawSpeed();
    void showTickets();
    void setSpinLook(int frame);
    void setBusyInput(bool busy);
    void stopSpin();
    void backAtRest();
    /// Ends a spin at once (the panel is left): the wheel at rest, its prize shown if not yet.
    void settleNow();
    void adTicket();

    State state_ = State::Ready;
    int startingSpeed_ = 0;
    int moneyBefore_ = 0;  // the balance the prize's count-up starts from
    double speed_ = 0, angle_ = 0, clickCounter_ = 0, prizesTurned_ = 0;
    bool adArmed_ = true;
    stage::Delayed wait_;  // the wait on the prize before the way back
    std::unique_ptr<RewardCounters> rewards_;
};

}  // namespace glimmer
