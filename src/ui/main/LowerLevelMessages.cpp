/*
 * Collects the message numbers the main window must hear from less privileged processes and passes
 * them one by one to the filter call, which the caller can replace.
 */
#include "ui/main/LowerLevelMessages.h"

#include "app/SettingsTransfer.h"
#include "app/SingleInstance.h"
#include "ui/main/TrayIcon.h"

namespace tvx {

std::vector<UINT> MessagesFromLowerLevels() {
    std::vector<UINT> messages;
    for (UINT message : {TaskbarCreatedMessage(), ShowRunningCopyMessage(), SettingsReplacedMessage()})
        if (message != 0) messages.push_back(message);
    return messages;
}

bool AllowMessagesFromLowerLevels(HWND window, MessageFilterCall filter) {
    bool allowed = true;
    for (UINT message : MessagesFromLowerLevels()) {
        CHANGEFILTERSTRUCT result{};
        // The call fails unless the structure's size is set beforehand.
        result.cbSize = sizeof(result);
        if (!filter(window, message, MSGFLT_ALLOW, &result)) allowed = false;
    }
    return allowed;
}

}  // namespace tvx
