// A small HTTP server on 127.0.0.1 for tests and benchmarks: an ephemeral port, one thread per
// connection, canned answers by path (status, body, a delay before answering). It records the
// request targets it saw. Stopping it (or destroying it) ends every connection at once.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bs::testing {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        double delaySeconds = 0;
        // When set, these bytes go out as the whole response instead of status and body (for
        // broken replies, odd headers and redirects).
        std::string raw;
        // Seconds between single bytes of the response; 0 sends it at once.
        double dripSecondsPerByte = 0;
    };

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // What a GET of `path` (the path without its query) answers; unknown paths answer 404.
    void Serve(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Request targets (path and query) in the order they arrived.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    void Stop() {
        if (stopping_.exchange(true)) return;
        if (acceptor_.joinable()) acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(connections_);
        }
        for (auto& t : threads) t.join();
    }

    // A port on which nothing listens (it was bound and closed again).
    static int RefusingPort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, client] { Handle(client); });
        }
    }

    void Handle(int client) {
        std::string request;
        char buffer[4096];
        while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /path?query HTTP/1.1"
        const size_t start = request.find(' ') + 1;
        const size_t end = request.find(' ', start);
        const std::string target = start > 0 && end != std::string::npos ? request.substr(start, end - start) : "";
        Answer answer{404, "not found", 0};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(target);
            const auto it = answers_.find(target.substr(0, target.find('?')));
            if (it != answers_.end()) answer = it->second;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(answer.delaySeconds);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!stopping_) {
            const std::string response =
                !answer.raw.empty() ? answer.raw
                                    : "HTTP/1.1 " + std::to_string(answer.status) + " Canned\r\nContent-Length: " +
                                          std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
            if (answer.dripSecondsPerByte > 0) Drip(client, response, answer.dripSecondsPerByte);
            else SendAll(client, response);
        }
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    void Drip(int client, const std::string& data, double secondsPerByte) {
        for (size_t i = 0; i < data.size() && !stopping_; ++i) {
            if (::send(client, data.data() + i, 1, MSG_NOSIGNAL) <= 0) return;
            const auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondsPerByte);
            while (!stopping_ && std::chrono::steady_clock::now() < next)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void SendAll(int client, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size() && !stopping_) {
            // MSG_NOSIGNAL: a client that hangs up early must not kill the test with SIGPIPE.
            const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
};

}  // namespace bs::testing
