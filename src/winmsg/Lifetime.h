#pragma once
// Whether an object that runs a loop of its own is still attached to its window when the loop gets
// control back. A message pump, DispatchMessage, TrackPopupMenuEx, SendMessage to the window or a
// message box can destroy the window, and a form frees its skin with the window. So such an
// object keeps a Lifetime and, before every call that can dispatch messages, takes a Witness; when
// the witness says the attachment has ended, the object returns at once and touches none of its
// members (they may be freed). The attachment ends when the object detaches (End) and when it is
// destroyed.
//
//     const Lifetime::Witness alive = life_.Watch();
//     DoEvents();
//     if (!alive) return;

#include <memory>

namespace tvx {

class Lifetime {
public:
    class Witness {
    public:
        // False once the attachment it was taken in has ended, the object being freed included.
        explicit operator bool() const noexcept { return !token_.expired(); }

    private:
        friend class Lifetime;
        explicit Witness(const std::shared_ptr<char>& token) noexcept : token_(token) {}
        std::weak_ptr<char> token_;  // outlives the object: the loop's own copy
    };

    Lifetime() : token_(std::make_shared<char>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Witness Watch() const noexcept { return Witness(token_); }
    // Ends the current attachment: every witness taken so far reports it gone.
    void End() { token_ = std::make_shared<char>(); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace tvx
