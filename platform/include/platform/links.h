#pragma once
// Opening addresses outside the game (privacy page, store and social pages).
// Only http, https and mailto addresses ever leave the game; the game talks to a
// LinkOpener so that tests and the automation driver can record instead of open.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Whether `url` may be handed to the system: scheme http, https or mailto (any
/// case), only characters allowed in a URL (no spaces, controls or non-ASCII
/// bytes; '%' followed by two hex digits), a host for http and https, and a
/// recipient for mailto.
bool isAllowedLink(std::string_view url);

/// A mailto: address keeps its recipients and at most a subject and a body (the first of
/// each); the rest of its query (attach=, cc=, bcc= and the like) and any fragment are
/// dropped. Every opener applies it. Other addresses come back unchanged.
std::string trimMailto(std::string_view url);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    /// Returns whether the address was handed on; refused addresses are logged.
    virtual bool open(const std::string& url) = 0;
};

/// Starts `xdg-open URL` (no shell involved) and does not wait for the browser.
class SystemLinkOpener final : public LinkOpener {
public:
    /// `program` is looked up in PATH; tests point it at a stand-in.
    explicit SystemLinkOpener(std::string program = "xdg-open");
    bool open(const std::string& url) override;

private:
    std::string program_;
};

/// Opens nothing; remembers what would have been opened.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }
    void clear();

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace platform
