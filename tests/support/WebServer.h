#pragma once
// A small web server on 127.0.0.1 that misbehaves on purpose, for the bulletin's fetch: it answers
// every connection the same way, from a thread of its own, until it goes. Started with the
// program as its proxy (EnvironmentFor), it answers the program's request for the bulletin.

#include "runtime/Handles.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tvx::test {

class WebServer {
public:
    enum class Behaviour {
        Reply,    // sends the whole answer at once, then closes
        Trickle,  // sends the answer's head, then one byte of its body a second
        Hang,     // accepts, reads the request and never answers
    };
    // Listens on 127.0.0.1:port (0: a free port the system picks); answer is the raw HTTP answer
    // (head and body).
    WebServer(unsigned short port, Behaviour behaviour, std::string answer = std::string());
    ~WebServer();  // closes every connection and stops
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    bool listening() const { return listener_ != ~static_cast<UINT_PTR>(0); }
    unsigned short port() const { return port_; }
    // Requests read so far.
    int requests() const { return requests_; }
    // Environment variables that send a program's web requests to this server.
    std::vector<std::wstring> EnvironmentFor() const;

    // An answer with that status line ("200 OK"), content type and body.
    static std::string Answer(const std::string& status, const std::string& contentType, const std::string& body);

private:
    void Serve();
    void Handle(UINT_PTR connection);

    unsigned short port_;
    Behaviour behaviour_;
    std::string answer_;
    UINT_PTR listener_;
    UniqueKernelHandle stop_;  // set when the server goes
    std::atomic<int> requests_{0};
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace tvx::test
