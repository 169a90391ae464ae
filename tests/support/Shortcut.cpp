/*
 * Creates a shell link object in process, sets its target and has the same object write the .lnk
 * through its IPersistFile interface. Each raw COM pointer passes to an owner once its call has
 * succeeded.
 */
#include "support/Shortcut.h"

#include "runtime/ComApartment.h"
#include "runtime/Handles.h"

#include <objbase.h>
#include <objidl.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

namespace tvx::test {

void MakeShortcut(const std::wstring& path, const std::wstring& target) {
    // Declared first, so that it is destroyed after both interface owners below.
    ComApartment com;
    ASSERT_TRUE(com.ready());
    IShellLinkW* rawLink = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                       reinterpret_cast<void**>(&rawLink)));
    UniqueCom<IShellLinkW> link(rawLink);
    // S_FALSE: the target does not exist, which a test may want.
    ASSERT_TRUE(SUCCEEDED(link.get()->SetPath(target.c_str())));
    IPersistFile* rawFile = nullptr;
    ASSERT_EQ(S_OK, link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)));
    UniqueCom<IPersistFile> file(rawFile);
    ASSERT_EQ(S_OK, file.get()->Save(path.c_str(), TRUE));
}

}  // namespace tvx::test
