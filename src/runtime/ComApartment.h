#pragma once
// COM made ready on the calling thread for the lifetime of the object, as the shell's calls ask
// (ShellExecuteEx, shortcuts, the shell's windows): a single-threaded apartment without OLE1 DDE.
// ole32 is loaded from the system folder at the first use, not at start.

#include <objbase.h>

namespace tvx {

class ComApartment {
public:
    ComApartment();
    // Leaves the apartment when this object entered it.
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether COM can be used on this thread now: this object entered an apartment, or the thread was
    // in one of its own already (RPC_E_CHANGED_MODE: another kind, which COM calls work in too).
    bool ready() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// CoCreateInstance from ole32, loaded at the first call; E_NOTIMPL when ole32 cannot be loaded.
HRESULT CreateComInstance(REFCLSID cls, DWORD context, REFIID iid, void** object);

}  // namespace tvx
