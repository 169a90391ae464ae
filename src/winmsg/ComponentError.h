#pragma once
// The one error type of the window-message infrastructure: a number (the code OR 0x80040000),
// a source (the executable's file name followed by ".WindowProc") and a description.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tvx {

class ComponentError : public std::runtime_error {
public:
    ComponentError(int code, const std::wstring& description);

    int Code() const { return code_; }                    // 13081, 13651, ...
    uint32_t Number() const { return 0x80040000u | static_cast<uint32_t>(code_); }
    const std::wstring& Source() const { return source_; }
    const std::wstring& Description() const { return description_; }

private:
    int code_;
    std::wstring source_;
    std::wstring description_;
};

}  // namespace tvx
