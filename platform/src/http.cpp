/*
 * Downloads text and pictures on one worker thread and hands the results back on the thread that
 * calls deliver. get and getPicture wrap a request in a Job; start queues it in incoming, the
 * worker's run loop drives it through libcurl, finish judges the reply and decodes a picture, and
 * the Job waits in finished until deliver runs its callback. A request refused at once takes the
 * same way out, so every callback comes from deliver. The queues and the count of open requests
 * are shared under the worker's mutex.
 */
#include "platform/http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "platform/settings.h"
#include "stage/log.h"

namespace platform {

namespace {
// Every download limit as a setting: its name, where it goes, and the range it is held to. No
// limit may be so small that nothing arrives nor so large that a transfer never ends or a
// download outgrows the game's memory.
struct LimitSetting {
    const char* name;
    double lo, hi;
    bool whole;
    double get(const HttpLimits& l) const;
    void set(HttpLimits& l, double v) const;
};
// Row order is tied to the case numbers in get and set: row 2, http_text_bytes, is case 2. A row
// added or moved here needs the same change in both switches.
constexpr LimitSetting kLimitSettings[] = {
    {"http_connect_seconds", 0.1, 60, false},
    {"http_request_seconds", 0.5, 600, false},
    {"http_text_bytes", 256, 4 << 20, true},
    {"http_picture_bytes", 1024, 8 << 20, true},
    {"http_picture_side", 16, 8192, true},
    {"http_redirects", 0, 20, true},
};
double LimitSetting::get(const HttpLimits& l) const {
    // The row's index comes from its own address, so this works only on elements of
    // kLimitSettings. A copied row would give a meaningless difference, so loops over the table
    // must go by reference.
    switch (this - kLimitSettings) {
        case 0: return l.connectSeconds;
        case 1: return l.requestSeconds;
        case 2: return double(l.textBytes);
        case 3: return double(l.pictureBytes);
        case 4: return l.pictureSide;
        default: return l.redirects;
    }
}
void LimitSetting::set(HttpLimits& l, double v) const {
    switch (this - kLimitSettings) {
        case 0: l.connectSeconds = v; break;
        case 1: l.requestSeconds = v; break;
        case 2: l.textBytes = std::size_t(v); break;
        case 3: l.pictureBytes = std::size_t(v); break;
        case 4: l.pictureSide = int(v); break;
        default: l.redirects = int(v); break;
    }
}
}  // namespace

HttpLimits HttpLimits::fromSettings(const Settings& s) {
    HttpLimits l;
    // k.get(l) still reads the built-in value here, as each field is set only once and after this
    // read; it is passed as the fallback.
    for (const LimitSetting& k : kLimitSettings) k.set(l, s.getNumber(k.name, k.get(l), k.lo, k.hi, k.whole));
    return l;
}

void HttpLimits::addSettings(Settings& s) {
    const HttpLimits built;
    for (const LimitSetting& k : kLimitSettings) s.setNumberDefault(k.name, k.get(built), k.lo, k.hi, k.whole);
}

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// "http" or "https" for a fetchable address, "" otherwise.
std::string schemeOf(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string scheme = lower(url.substr(0, colon));
    return scheme == "http" || scheme == "https" ? scheme : std::string();
}
/// The download library, loaded with the first download: a game with no addresses set never
/// maps it nor the two dozen libraries it brings (TLS, Kerberos, LDAP...), about five megabytes
/// of resident memory from the start. Null when it cannot be loaded.
struct Curl {
    // dlsym returns untyped addresses, so the compiler cannot check these signatures; each must
    // match libcurl's own declaration.
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    void (*easy_cleanup)(CURL*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

template <class F>
bool bind(void* lib, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

const Curl* curl() {
    // The static runs the loading once, even with several threads, and keeps a null result too:
    // after a failure, later requests fail without another try.
    static const Curl* loaded = [] () -> const Curl* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            stage::logWarn(std::string("http: no download library (") + dlerror() + ")");
            return nullptr;
        }
        static Curl c;
        bool ok = bind(lib, c.global_init, "curl_global_init") && bind(lib, c.easy_init, "curl_easy_init") &&
                  bind(lib, c.easy_setopt, "curl_easy_setopt") && bind(lib, c.easy_getinfo, "curl_easy_getinfo") &&
                  bind(lib, c.easy_strerror, "curl_easy_strerror") && bind(lib, c.easy_cleanup, "curl_easy_cleanup") &&
                  bind(lib, c.multi_init, "curl_multi_init") && bind(lib, c.multi_add_handle, "curl_multi_add_handle") &&
                  bind(lib, c.multi_remove_handle, "curl_multi_remove_handle") &&
                  bind(lib, c.multi_perform, "curl_multi_perform") && bind(lib, c.multi_info_read, "curl_multi_info_read") &&
                  bind(lib, c.multi_poll, "curl_multi_poll") && bind(lib, c.multi_wakeup, "curl_multi_wakeup") &&
                  bind(lib, c.multi_cleanup, "curl_multi_cleanup");
        if (!ok) {
            stage::logWarn("http: the download library lacks what the game needs");
            return nullptr;  // stays loaded: unloading a library that ran its constructors is not worth the risk
        }
        return &c;
    }();
    return loaded;
}
}  // namespace

bool isFetchableUrl(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    // Only printable ASCII without spaces passes; other characters must already be
    // percent-encoded.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    if (schemeOf(url).empty()) return false;
    auto rest = url.substr(url.find("://") + 3);
    auto hostEnd = rest.find_first_of("/?#");
    auto authority = rest.substr(0, hostEnd);
    // user:password@host is refused too: nothing the game fetches needs it.
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority[0] != ':';
}

// One request from start to callback. A single unique_ptr owns it and moves from incoming to the
// worker's running list to finished, so whoever holds it may change it without a lock.
struct Http::Job {
    std::uint64_t id = 0;
    // Held weakly: a request does not keep its owner alive, and deliver drops the callback once
    // the owner is gone.
    std::weak_ptr<void> owner;
    std::string url;
    std::size_t maxBytes = 0;
    Done done;
    PictureDone pictureDone;  // set for a picture, decoded on the worker
    int fitSide = 0;
    stage::Image image;
    HttpReply reply;
    bool tooLong = false;
    CURL* easy = nullptr;
};

struct Http::Worker {
    HttpLimits limits;
    // Guards incoming, finished and inFlight. The running transfers belong to the worker thread
    // alone and need no lock.
    mutable std::mutex mu;
    std::deque<std::unique_ptr<Job>> incoming;  // started, not yet handed to curl
    std::deque<std::unique_ptr<Job>> finished;  // waiting for deliver()
    std::size_t inFlight = 0;                   // started and not yet delivered
    std::atomic<bool> stopping{false};
    std::atomic<bool> decoding{false};
    // Non-null also serves as the sign that the thread was started; startOnce and the destructor
    // rely on this.
    CURLM* multi = nullptr;
    std::thread thread;

    const Curl* api = nullptr;

    explicit Worker(HttpLimits l) : limits(l) {}
    /// curl and its thread start with the first request: a game with no addresses set never
    /// asks for anything, and starting curl (with its TLS library) costs megabytes of memory.
    /// False when there is no download library.
    bool startOnce() {
        // start calls this with mu held, so the new thread waits at its first lock until the first
        // job is queued.
        if (multi) return true;
        if (!(api = curl())) return false;
        api->global_init(CURL_GLOBAL_DEFAULT);
        if (!(multi = api->multi_init())) return false;
        thread = std::thread([this] { run(); });
        return true;
    }
    ~Worker() {
        if (!multi) return;
        // Set before the wakeup, or the thread could wake, see false and sleep in multi_poll for
        // up to another second. The join must come before multi_cleanup because run still uses the
        // handle. Jobs not yet delivered are dropped without a callback.
        stopping = true;
        api->multi_wakeup(multi);
        thread.join();
        api->multi_cleanup(multi);
    }

    static size_t onData(char* data, size_t size, size_t n, void* user) {
        auto* job = static_cast<Job*>(user);
        size_t bytes = size * n;
        // With a limit of 1000 and 900 bytes held, a piece of 200 is refused whole, while one of
        // 100 still fits. The test comes before the append, so the body never exceeds maxBytes.
        if (job->reply.body.size() + bytes > job->maxBytes) {
            job->tooLong = true;
            return 0;  // ends the transfer with a write error
        }
        job->reply.body.append(data, bytes);
        return bytes;
    }

    void begin(std::unique_ptr<Job> job, std::list<std::unique_ptr<Job>>& running) {
        CURL* e = api->easy_init();
        job->easy = e;
        std::string scheme = schemeOf(job->url);
        api->easy_setopt(e, CURLOPT_URL, job->url.c_str());
        api->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may never change the scheme: an https address stays https.
        api->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
        api->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        api->easy_setopt(e, CURLOPT_MAXREDIRS, long(limits.redirects));
        api->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectSeconds * 1000));
        api->easy_setopt(e, CURLOPT_TIMEOUT_MS, long(limits.requestSeconds * 1000));
        // Stops a download whose announced size is too large; onData counts the bytes that really
        // arrive, for replies that announce none.
        api->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job->maxBytes));
        api->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        api->easy_setopt(e, CURLOPT_USERAGENT, "glimmerpet");
        api->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onData);
        // curl keeps this raw pointer. It stays valid while the unique_ptr moves between
        // containers, because the Job itself does not move.
        api->easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        api->easy_setopt(e, CURLOPT_PRIVATE, job.get());
        api->multi_add_handle(multi, e);
        running.push_back(std::move(job));
    }

    void finish(Job* job, CURLcode code, std::list<std::unique_ptr<Job>>& running) {
        long status = 0;
        api->easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
        job->reply.status = status;
        if (code != CURLE_OK) {
            job->reply.error = job->tooLong ? "longer than " + std::to_string(job->maxBytes) + " bytes"
                                            : api->easy_strerror(code);
        } else if (status < 200 || status > 299) {
            job->reply.error = "status " + std::to_string(status);
        } else {
            job->reply.ok = true;
        }
        if (job->reply.ok && job->pictureDone) {
            stage::Image::PictureLimits picture{.maxSide = limits.pictureSide,
                                                .fitSide = job->fitSide,
                                                .maxScans = limits.pictureScans,
                                                .maxSeconds = limits.pictureSeconds,
                                                .cancel = &stopping};
            std::string why;
            // mu is not held during the decoding, so start and deliver need not wait for a large
            // picture.
            decoding = true;
            job->image = stage::Image::decodePicture(job->reply.body, picture, &why);
            decoding = false;
            if (job->image.empty()) {
                job->reply.ok = false;
                job->reply.error = "not a picture the game shows (" + why + ")";
                if (stopping) stage::logInfo("http: " + job->url.substr(0, 200) + ": picture abandoned: the downloads are stopping");
            }
            job->reply.body.clear();
        }
        if (!job->reply.ok) job->reply.body.clear();
        api->multi_remove_handle(multi, job->easy);
        api->easy_cleanup(job->easy);
        job->easy = nullptr;
        auto it = std::find_if(running.begin(), running.end(), [job](auto& j) { return j.get() == job; });
        std::lock_guard lock(mu);
        // Moving the pointer out leaves an empty entry in running, which is then erased. Once the
        // lock is released the worker must not touch the job, as deliver may already have it.
        finished.push_back(std::move(*it));
        running.erase(it);
    }

    void run() {
        std::list<std::unique_ptr<Job>> running;
        while (!stopping) {
            std::deque<std::unique_ptr<Job>> fresh;
            {
                std::lock_guard lock(mu);
                fresh.swap(incoming);
            }
            for (auto& j : fresh) begin(std::move(j), running);
            int still = 0;
            api->multi_perform(multi, &still);
            while (CURLMsg* m = api->multi_info_read(multi, &still)) {
                if (m->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                api->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &job);
                // finish removes the handle, which makes m invalid, so the result goes in by value
                // and m is not used afterwards.
                finish(job, m->data.result, running);
            }
            // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent
            // before the call is not lost: the poll then returns at once, so a job queued just
            // after the swap does not wait.
            api->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Unfinished transfers are detached here, since the destructor frees multi after the join.
        for (auto& j : running) {
            api->multi_remove_handle(multi, j->easy);
            api->easy_cleanup(j->easy);
        }
    }
};

Http::Http(HttpLimits limits) : limits_(limits), worker_(std::make_unique<Worker>(limits)) {}

Http::~Http() = default;

void Http::get(std::weak_ptr<void> owner, const std::string& url, std::size_t maxBytes, Done done) {
    auto job = std::make_unique<Job>();
    job->owner = std::move(owner);
    job->url = url;
    job->maxBytes = maxBytes;
    job->done = std::move(done);
    start(std::move(job));
}

void Http::getPicture(std::weak_ptr<void> owner, const std::string& url, int fitSide, PictureDone done) {
    auto job = std::make_unique<Job>();
    job->owner = std::move(owner);
    job->url = url;
    job->maxBytes = limits_.pictureBytes;
    job->pictureDone = std::move(done);
    job->fitSide = fitSide;
    start(std::move(job));
}

void Http::start(std::unique_ptr<Job> job) {
    const std::string& url = job->url;
    std::lock_guard lock(worker_->mu);
    // Refused requests count as well: they too pass through finished, and deliver subtracts every
    // job it takes. Uncounted ones would make the unsigned number wrap.
    ++worker_->inFlight;
    if (!isFetchableUrl(url)) {
        job->reply.error = "not an address the game fetches";
        worker_->finished.push_back(std::move(job));
        return;
    }
    if (!worker_->startOnce()) {
        job->reply.error = "no download library";
        worker_->finished.push_back(std::move(job));
        return;
    }
    worker_->incoming.push_back(std::move(job));
    worker_->api->multi_wakeup(worker_->multi);
}

void Http::deliver() {
    std::deque<std::unique_ptr<Job>> ready;
    {
        std::lock_guard lock(worker_->mu);
        ready.swap(worker_->finished);
        worker_->inFlight -= ready.size();
    }
    // The lock is released by now, so a callback may call get, which locks the same non-recursive
    // mutex. Replies to such requests come with a later deliver.
    for (auto& job : ready) {
        if (!job->reply.ok) stage::logWarn("http: " + job->url.substr(0, 200) + ": " + job->reply.error);
        // Tested for each job in turn, because an earlier callback may have destroyed this owner.
        if (job->owner.expired()) continue;
        if (job->pictureDone) job->pictureDone(std::move(job->reply), std::move(job->image));
        else if (job->done) job->done(std::move(job->reply));
    }
}

bool Http::decoding() const { return worker_->decoding; }

std::size_t Http::pending() const {
    std::lock_guard lock(worker_->mu);
    return worker_->inFlight;
}

}  // namespace platform
