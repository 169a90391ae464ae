/*
 * Listens on a loopback socket, accepts on one thread and gives each connection a thread of its
 * own, which reads a request head and then behaves as the constructor was told. When the socket
 * cannot be set up, the constructor returns with listener_ still INVALID_SOCKET and no acceptor
 * running. The destructor sets stop_ and closes the listener, then joins the acceptor before the
 * connection threads, because Serve is what adds to threads_.
 */
#include "support/WebServer.h"

#include <winsock2.h>

namespace tvx::test {

WebServer::WebServer(unsigned short port, Behaviour behaviour, std::string answer)
    : port_(port), behaviour_(behaviour), answer_(std::move(answer)), listener_(INVALID_SOCKET),
      stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return;
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = ::htons(port_);
    at.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0 || ::listen(s, 8) != 0) {
        if (s != INVALID_SOCKET) ::closesocket(s);
        return;
    }
    int length = sizeof(at);
    // With port 0 the system has chosen the number, so the one really bound is read back for
    // port() and EnvironmentFor.
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&at), &length) == 0) port_ = ::ntohs(at.sin_port);
    // Set before the thread starts, since Serve accepts on it.
    listener_ = s;
    acceptor_ = std::thread([this] { Serve(); });
}

WebServer::~WebServer() {
    ::SetEvent(stop_.get());
    if (listener_ != INVALID_SOCKET) ::closesocket(listener_);  // ends the accept
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : threads_) t.join();
    ::WSACleanup();
}

std::vector<std::wstring> WebServer::EnvironmentFor() const {
    // Wine's web client takes its proxy from these when the system sets none, on the way of a system
    // without the automatic proxy (which under Wine goes direct, whatever is set).
    return {L"http_proxy=http://127.0.0.1:" + std::to_wstring(port_), L"no_proxy=",
            L"TVX_TEST_WITHOUT_AUTOMATIC_PROXY=1"};
}

std::string WebServer::Answer(const std::string& status, const std::string& contentType, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void WebServer::Serve() {
    for (;;) {
        SOCKET connection = ::accept(listener_, nullptr, nullptr);
        if (connection == INVALID_SOCKET) return;  // closed: the server stops
        threads_.emplace_back([this, connection] { Handle(connection); });
    }
}

void WebServer::Handle(UINT_PTR connection) {
    SOCKET s = connection;
    // The request's head, up to its empty line.
    std::string request;
    char buffer[1024];
    // The empty line can arrive split over two receives, so the whole text so far is searched. A
    // closed or failed connection also ends the loop and still counts as a request.
    while (request.find("\r\n\r\n") == std::string::npos) {
        int got = ::recv(s, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        request.append(buffer, got);
    }
    ++requests_;
    switch (behaviour_) {
        case Behaviour::Reply:
            for (size_t sent = 0; sent < answer_.size();) {
                // send may take fewer bytes than offered; the next round goes on from what was
                // taken.
                int n = ::send(s, answer_.data() + sent, static_cast<int>(std::min<size_t>(answer_.size() - sent, 65536)), 0);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            break;
        case Behaviour::Trickle: {
            size_t head = answer_.find("\r\n\r\n");
            // The 4 keeps the empty line's own bytes in the head. An answer without one goes out
            // whole, with nothing left to trickle.
            head = head == std::string::npos ? answer_.size() : head + 4;
            ::send(s, answer_.data(), static_cast<int>(head), 0);
            // The wait is both the pace and the stop signal: it times out after a second between
            // bytes, and ends the loop at once when stop_ is set.
            for (size_t at = head; at < answer_.size() && ::WaitForSingleObject(stop_.get(), 1000) == WAIT_TIMEOUT; ++at)
                if (::send(s, answer_.data() + at, 1, 0) != 1) break;
            break;
        }
        case Behaviour::Hang:
            ::WaitForSingleObject(stop_.get(), INFINITE);
            break;
    }
    ::shutdown(s, SD_SEND);
    ::closesocket(s);
}

}  // namespace tvx::test
