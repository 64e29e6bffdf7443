#include "ui/shellopen.h"

#include <QCoreApplication>
#include <QDir>
#include <QWinEventNotifier>

#include <initializer_list>
#include <string>

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

namespace mamekazoe {
namespace {
// The handler the shell would pick, the user's choice first. Without one
// (common with webmail) ShellExecute still reports success and shows its
// own "open with" picker. A Store app has a DelegateExecute and no command.
bool hasHandler(const std::wstring& scheme)
{
    for (const ASSOCSTR what : {ASSOCSTR_COMMAND, ASSOCSTR_DELEGATEEXECUTE}) {
        std::wstring out(MAX_PATH, L'\0');
        DWORD size = static_cast<DWORD>(out.size());
        const HRESULT hr =
            AssocQueryStringW(ASSOCF_IS_PROTOCOL | ASSOCF_NOTRUNCATE, what, scheme.c_str(), L"open", out.data(), &size);
        // E_POINTER: there is one, longer than the buffer.
        if ((SUCCEEDED(hr) && size > 1 && out[0] != L'\0') || hr == E_POINTER)
            return true;
    }
    return false;
}
} // namespace

void openWithShell(const QString& uri, std::function<void()> failed)
{
    if (!hasHandler(uri.section(u':', 0, 0).toStdWString())) {
        failed();
        return;
    }
    const std::wstring file = uri.toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdWString();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error box of the shell's own: the address message says it instead.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        failed();
        return;
    }
    // Handed to a running program (DDE, a Store app): nothing more to hear.
    if (!info.hProcess)
        return;
    // A handler may start and then fail: Wine's winebrowser ends with 1 when
    // the host has no mail program. It may also run for hours, as the mail
    // program itself; the watch outlives the About window.
    auto* ended = new QWinEventNotifier(info.hProcess, QCoreApplication::instance());
    QObject::connect(ended, &QWinEventNotifier::activated, ended, [ended, failed](HANDLE process) {
        DWORD code = 1;
        const bool ok = GetExitCodeProcess(process, &code) && code == 0;
        ended->setEnabled(false);
        ended->deleteLater();
        CloseHandle(process);
        if (!ok)
            failed();
    });
}

} // namespace mamekazoe
