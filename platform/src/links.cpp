/*
 * Filters web and mail addresses and hands the accepted ones to an external program. Both openers
 * take the same path: trimMailto rewrites the address first, isAllowedLink then judges the
 * rewritten text, and only that text is launched, logged or recorded. SystemLinkOpener starts a
 * child process, while RecordingLinkOpener just keeps lists of what passed and what was refused.
 * The filter is an allow-list, so a scheme or character it does not name is refused.
 */
#include "platform/links.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "stage/log.h"

extern char** environ;

namespace platform {

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters RFC 3986 allows in a URL, '%' aside.
bool isUrlChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    // strchr also finds the terminating zero of the list, so without the second test a zero byte
    // would count as a URL character.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != '\0';
}

// True for an empty string, so the port check tests for emptiness itself.
bool allDigits(std::string_view s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool validAuthority(std::string_view auth) {
    // "user@host" is how look-alike addresses hide the real host; no page of ours needs it.
    if (auth.find('@') != std::string_view::npos) return false;
    std::string_view host = auth;
    std::string_view port;
    bool hasPort = false;
    if (!auth.empty() && auth.front() == '[') {
        const auto close = auth.find(']');
        if (close == std::string_view::npos) return false;
        // "[::1]:8080" gives host "::1" and port "8080"; the brackets keep the colons of the
        // address apart from the one before the port.
        host = auth.substr(1, close - 1);
        const std::string_view after = auth.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            hasPort = true;
            port = after.substr(1);
        }
        if (host.empty()) return false;
        for (char c : host) {
            if (!isHex(c) && c != ':' && c != '.') return false;
        }
    } else {
        // Splitting at the last colon leaves "a:b" as the host of "a:b:80", which the character
        // loop below then refuses.
        const auto colon = auth.rfind(':');
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = auth.substr(colon + 1);
            host = auth.substr(0, colon);
        }
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
        }
    }
    if (hasPort) {
        if (port.empty() || port.size() > 5 || !allDigits(port)) return false;
        // Five digits give at most 99999, so stoi cannot overflow and the range test does the
        // rest.
        const int p = std::stoi(std::string(port));
        if (p < 1 || p > 65535) return false;
    }
    return true;
}

}  // namespace

bool isAllowedLink(std::string_view url) {
    if (url.empty() || url.size() > 8192) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '%') {
            // A '%' needs two hex digits after it; for "%4" at the very end the length test fails
            // first, so nothing past the view is read.
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
        } else if (!isUrlChar(c)) {
            return false;
        }
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view rest = url.substr(colon + 1);

    if (scheme == "mailto") {
        const std::string_view to = rest.substr(0, rest.find('?'));
        return !to.empty() && to.find('/') == std::string_view::npos;
    }
    if (scheme != "http" && scheme != "https") return false;
    if (rest.substr(0, 2) != "//") return false;
    const std::string_view afterSlashes = rest.substr(2);
    return validAuthority(afterSlashes.substr(0, afterSlashes.find_first_of("/?#")));
}

std::string trimMailto(std::string_view url) {
    if (url.size() < 7) return std::string(url);
    std::string scheme(url.substr(0, 7));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "mailto:") return std::string(url);
    std::string_view rest = url.substr(7);
    rest = rest.substr(0, rest.find('#'));
    const auto q = rest.find('?');
    std::string out = "mailto:" + std::string(rest.substr(0, q));
    if (q == std::string_view::npos) return out;
    std::string_view query = rest.substr(q + 1);
    std::string subject, body;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // The lower-case name serves only for comparison; the field is kept whole, with its own
        // spelling and escapes. The first subject and the first body win over repeats.
        std::string name(field.substr(0, field.find('=')));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A mail program may attach files or add hidden recipients from the other fields.
        if (name == "subject" && subject.empty()) subject = field;
        else if (name == "body" && body.empty()) body = field;
    }
    std::string kept = subject;
    if (!body.empty()) kept += (kept.empty() ? "" : "&") + body;
    if (!kept.empty()) out += "?" + kept;
    return out;
}

SystemLinkOpener::SystemLinkOpener(std::string program) : program_(std::move(program)) {}

bool SystemLinkOpener::open(const std::string& address) {
    const std::string url = trimMailto(address);
    if (!isAllowedLink(url)) {
        stage::logWarn("refused to open link \"" + url + "\"");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser has no business reading the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string prog = program_;
    std::string arg = url;
    // The address travels as one argument with no shell in between, so characters such as '&' and
    // ';' have no special meaning here. The strings are local copies because argv needs writable
    // pointers.
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, which is why rc and not
    // errno goes to strerror.
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        stage::logWarn("cannot start " + program_ + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    // xdg-open may stay until the browser closes; reap it off the game thread.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    stage::logInfo("opened link " + url);
    // True means the program was started; its exit status is not looked at.
    return true;
}

bool RecordingLinkOpener::open(const std::string& address) {
    const std::string url = trimMailto(address);
    if (!isAllowedLink(url)) {
        stage::logWarn("refused to open link \"" + url + "\"");
        // Holds the trimmed address, as opened_ does, not the text the caller passed in.
        refused_.push_back(url);
        return false;
    }
    opened_.push_back(url);
    return true;
}

void RecordingLinkOpener::clear() {
    opened_.clear();
    refused_.clear();
}

}  // namespace platform
