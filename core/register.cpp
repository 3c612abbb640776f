/*
 * Ties the class names used by the scene files to the C++ classes of this folder, so that the
 * scenes can name a class and get its behaviour. Each line goes through bindClass, which also
 * declares the nodes a class looks up if that class has a static contract().
 */
#include "core/register.h"

#include "core/bedtime.h"
#include "core/buttons.h"
#include "core/effects.h"
#include "core/grown_up_gate.h"
#include "core/help_panel.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/places_panel.h"
#include "core/pony_face.h"
#include "core/promo_buttons.h"
#include "core/registration.h"
#include "core/screens.h"
#include "core/squish_game.h"

namespace glimmer {

// The compiler does not compare the string with the type: when a class is renamed in C++, its
// string has to stay as the scenes write it, or change there too.
void registerCore(stage::Library& lib) {
    bindClass<MainClass>(lib, "MainClass");
    bindClass<PlayOnce>(lib, "PlayOnce");
    bindClass<DecorationDetail>(lib, "DecorationDetail");
    bindClass<EffectAnimation>(lib, "EffectAnimation");
    bindClass<PassingEffect>(lib, "PassingEffect");
    bindClass<Decoration>(lib, "Decoration");
    bindClass<CalmHidden>(lib, "CalmHidden");
    bindClass<TapThroughOverlay>(lib, "TapThroughOverlay");
    bindClass<StatusPiece>(lib, "StatusPiece");
    bindClass<SquishBug>(lib, "SquishBug");
    bindClass<Intro>(lib, "Intro");
    bindClass<TitleScreen>(lib, "TitleScreen");
    bindClass<ExitPanel>(lib, "ExitPanel");
    bindClass<GrownUpGate>(lib, "GrownUpGate");
    bindClass<YawnPony>(lib, "YawnPony");
    // This class has a contract(), so its node paths are declared too: 5 fixed ones and 4 for each
    // of the 4 slots, 21 in all.
    bindClass<PlacesPanel>(lib, "PlacesPanel");
    bindClass<PonyFace>(lib, "PonyFace");
    bindClass<PlaceholderScreen>(lib, "PlaceholderScreen");
    bindClass<GeneralButton>(lib, "GeneralButton");
    bindClass<ScreenLink>(lib, "ScreenLink");
    bindClass<SettingsButton>(lib, "SettingsButton");
    bindClass<SettingsCloseButton>(lib, "SettingsCloseButton");
    bindClass<SettingsExitButton>(lib, "SettingsExitButton");
    bindClass<HelpPanel>(lib, "HelpPanel");
    bindClass<HelpButton>(lib, "HelpButton");
    bindClass<HelpCloseButton>(lib, "HelpCloseButton");
    bindClass<ShopMenuButton>(lib, "ShopMenuButton");
    bindClass<BuyMenu>(lib, "BuyMenu");
    bindClass<SocialButton>(lib, "SocialButton");
    bindClass<DownloadButton>(lib, "DownloadButton");
    bindClass<MoreGamesButton>(lib, "MoreGamesButton");
    // The subclasses are bound under names of their own because the name a scene uses decides what
    // a tap does with the blur layer.
    bindClass<MoreGamesBlurButton>(lib, "MoreGamesBlurButton");
    bindClass<MoreGamesAnyBlurButton>(lib, "MoreGamesAnyBlurButton");
    bindClass<RateButton>(lib, "RateButton");
    bindClass<RatePlainButton>(lib, "RatePlainButton");
    bindClass<PromoButtonsGlow>(lib, "PromoButtonsGlow");
}

}  // namespace glimmer
