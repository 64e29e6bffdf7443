// A stand-in mail program for tests/windows/mail.sh, registered for
// mailto: in the test's Wine prefix. Writes the folder it was started in
// and the URI it was handed, one a line in UTF-8, to the file named first.
// Usage: mailhandler.exe RECORD-FILE URI
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
std::string utf8(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    wchar_t folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    const std::string record = utf8(std::wstring(folder, length)) + "\n" + utf8(argv[2]) + "\n";
    // Written beside, then moved into place: the test reads it once it exists.
    const std::wstring part = std::wstring(argv[1]) + L".part";
    FILE* f = _wfopen(part.c_str(), L"wb");
    if (!f)
        return 3;
    const bool written = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    if (std::fclose(f) != 0 || !written)
        return 3;
    return MoveFileExW(part.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
