#pragma once
// The symbol library: loads scene files (see docs/scene-format.md), validates them, binds symbols
// to controller classes by name and makes instances.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/node.h"

namespace stage {

class Stage;

struct Symbol {
    std::string name;
    std::string className;   // linkage ("" = plain clip)
    std::string file;        // where it was defined
    std::shared_ptr<Timeline> timeline;
    /// For contract checks: the symbol each instance of the timeline uses ("" for art/text).
    std::vector<std::string> childSymbols;
};

class Library {
public:
    explicit Library(Stage& stage);
    Stage& stage() { return stage_; }

    /// Loads every *.xml of `scenesDir` (art paths are relative to `artDir`). Returns false and
    /// fills `errors` when anything is wrong; with strict off, the good parts are still usable.
    bool loadDir(const std::filesystem::path& scenesDir, const std::filesystem::path& artDir,
                 std::vector<std::string>* errors = nullptr);
    bool loadFile(const std::filesystem::path& file, const std::filesystem::path& artDir,
                  std::vector<std::string>* errors = nullptr);
    /// Art files named by scenes loaded from now on are read when first shown rather than at
    /// load (a missing file is still an error at load; a bad element id is then only logged).
    void setDeferArt(bool on) { deferArt_ = on; }
    /// Text written in scenes loaded from now on goes through `translate` (the words of a
    /// text element in, the words to show out); without one it shows as written.
    void setTranslator(std::function<std::string(const std::string&)> translate) { translate_ = std::move(translate); }
    /// Checks references between symbols (call after all files are loaded).
    bool link(std::vector<std::string>* errors = nullptr);

    using Factory = std::function<std::shared_ptr<Clip>(const ClipBuild&)>;
    template <class T>
    void bind(const std::string& className) {
        factories_[className] = [](const ClipBuild& b) { return makeClip<T>(b); };
    }

    /// A new instance of a symbol (nullptr and a log line when it does not exist).
    NodePtr create(const std::string& symbol);
    template <class T>
    std::shared_ptr<T> createAs(const std::string& symbol) { return std::dynamic_pointer_cast<T>(create(symbol)); }
    /// An instance that only looks like the symbol: every clip in it is a plain clip, no
    /// controller runs (for preparing a screen's pictures before it opens).
    NodePtr createPlain(const std::string& symbol);
    const Symbol* symbol(const std::string& name) const;
    const Symbol* symbolOfClass(const std::string& className) const;
    std::vector<std::string> symbolNames() const;

    /// The node names a class looks up: "a" (a child anywhere on its timeline), "a/b" (b inside a).
    void declare(const std::string& className, std::vector<std::string> nodes);
    /// Missing nodes of every declared class that has a symbol, as readable messages.
    std::vector<std::string> checkContracts() const;
    std::vector<std::string> checkContract(const std::string& className, const std::vector<std::string>& nodes) const;

private:
    struct Pending;
    bool parse(const std::string& text, const std::string& fileLabel, const std::filesystem::path& artDir,
               std::vector<std::string>& errs);
    NodePtr instantiate(const Symbol& s);
    bool hasPath(const Symbol& s, const std::vector<std::string>& parts, std::size_t i, int depth) const;

    Stage& stage_;
    std::map<std::string, Symbol> symbols_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::string>> contracts_;
    struct Ref {
        std::string from, to, file;
        int frame;
        std::string node;
    };
    std::vector<Ref> refs_;
    bool plain_ = false;
    bool deferArt_ = false;
    std::function<std::string(const std::string&)> translate_;
};

}  // namespace stage
