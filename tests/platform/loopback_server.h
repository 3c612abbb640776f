/*
 * Listens on a loopback port with one accepting thread, plus one thread for each connection. A
 * connection thread reads to the end of the request headers, records the path, asks the handler
 * for a Response and sends it, bent by the silent and truncate flags. mu_ guards the stop flag and
 * the recorded paths; the destructor sets the flag, wakes the silent connections and joins the
 * threads before closing the listening socket. Handlers can run on several threads at once, so a
 * handler with state must do its own locking.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: every request is answered by a handler on
// its own thread, and every request path is remembered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::string> headers;  // extra "Name: value" lines
    bool silent = false;               // accept, read the request, never answer
    bool truncate = false;             // promise the whole body, send half of it, hang up
};

class LoopbackServer {
public:
    using Handler = std::function<Response(const std::string& path)>;

    explicit LoopbackServer(Handler h) : handler_(std::move(h)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because acceptLoop uses fd_ at once.
        accepter_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mu_);
            stopping_ = true;
        }
        cv_.notify_all();
        accepter_.join();
        // No lock is needed for workers_: only the accepting thread adds to it, and that thread
        // has just been joined.
        for (auto& t : workers_) t.join();
        ::close(fd_);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mu_);
        return paths_;
    }

private:
    void acceptLoop() {
        for (;;) {
            {
                std::lock_guard lock(mu_);
                if (stopping_) return;
            }
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms timeout brings an idle loop back to the stopping_ check, so the
            // destructor's join can finish.
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            workers_.emplace_back([this, c] { serve(c); });
        }
    }

    void serve(int c) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, std::size_t(n));
        }
        // In "GET /a HTTP/1.1" the spaces sit at 3 and 6, so the path is the 2 characters from 4.
        // Without two spaces the path is empty, but it is still recorded.
        auto sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
        std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard lock(mu_);
            paths_.push_back(path);
        }
        Response r = handler_(path);
        if (r.silent) {
            std::unique_lock lock(mu_);
            // Keeps the connection open until the server stops, so the client sees silence and not
            // a hang-up.
            cv_.wait(lock, [this] { return stopping_; });
            ::close(c);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Type: " + r.contentType +
                           "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
        for (auto& h : r.headers) head += h + "\r\n";
        head += "\r\n";
        sendAll(c, head);
        // Content-Length above counts the whole body: a truncated body of 4000 bytes promises 4000
        // and sends 2000.
        sendAll(c, r.truncate ? r.body.substr(0, r.body.size() / 2) : r.body);
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }

    static void sendAll(int c, const std::string& s) {
        std::size_t off = 0;
        while (off < s.size()) {
            // MSG_NOSIGNAL makes a write to a closed connection return an error; a SIGPIPE would
            // end the test process.
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (a size limit): fine
            off += std::size_t(n);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    bool stopping_ = false;
    std::vector<std::string> paths_;
    std::thread accepter_;
    std::vector<std::thread> workers_;
};

}  // namespace testing_http
