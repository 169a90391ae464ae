/*
 * Looks up the ole32 calls at run time and pairs each successful initialisation of a thread with
 * one CoUninitialize.
 */
#include "runtime/ComApartment.h"

#include "runtime/SystemLibrary.h"

namespace tvx {
namespace {

const auto& CoInitializeExFn() {
    static const auto fn = SystemFunction<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    return fn;
}
const auto& CoUninitializeFn() {
    static const auto fn = SystemFunction<decltype(&::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    return fn;
}

}  // namespace

// Both functions are looked up before either is called, so an apartment is entered only when it
// can also be left.
ComApartment::ComApartment()
    : result_(CoInitializeExFn() && CoUninitializeFn()
                  ? CoInitializeExFn()(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)
                  : E_NOTIMPL) {}

// Must run on the thread that constructed the object, because COM counts initialisations per
// thread. RPC_E_CHANGED_MODE is a failure code, so nothing is undone after it.
ComApartment::~ComApartment() {
    // S_FALSE (already initialised on this thread) is counted too and must be balanced.
    if (SUCCEEDED(result_)) CoUninitializeFn()();
}

HRESULT CreateComInstance(REFCLSID cls, DWORD context, REFIID iid, void** object) {
    static const auto create = SystemFunction<decltype(&::CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    return create ? create(cls, nullptr, context, iid, object) : E_NOTIMPL;
}

}  // namespace tvx
