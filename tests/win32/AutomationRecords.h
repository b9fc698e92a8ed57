#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the stand-in for UI Automation (AutomationStandIn.cpp) writes of each call
// the program makes of it, and how the tests read it back. The stand-in appends a
// line a call to the file that the environment variable kRecordVariable names (a
// Windows path; without it nothing is written). A line is UTF-8: the call's
// name, then its fields as key=value, separated by tabs; in a value a backslash,
// tab, CR and LF are written \\, \t, \r and \n.
namespace quindor::testing::automation {

inline constexpr wchar_t kRecordVariable[] = L"QUINDOR_AUTOMATION_RECORD";

using Fields = std::vector<std::pair<std::wstring, std::wstring>>;

struct Record {
    std::wstring call;
    std::map<std::wstring, std::wstring> fields;

    // The value of the field; empty when the record has none.
    std::wstring Field(const std::wstring& key) const;
};

namespace detail {

inline std::string Utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

inline std::wstring FromUtf8(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

inline std::wstring Escaped(std::wstring_view value) {
    std::wstring escaped;
    for (const wchar_t c : value) {
        switch (c) {
            case L'\\':
                escaped += L"\\\\";
                break;
            case L'\t':
                escaped += L"\\t";
                break;
            case L'\r':
                escaped += L"\\r";
                break;
            case L'\n':
                escaped += L"\\n";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

inline std::wstring Unescaped(std::wstring_view value) {
    std::wstring plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != L'\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        switch (value[++i]) {
            case L't':
                plain += L'\t';
                break;
            case L'r':
                plain += L'\r';
                break;
            case L'n':
                plain += L'\n';
                break;
            default:
                plain += value[i];
        }
    }
    return plain;
}

inline Record Parsed(std::wstring_view line) {
    Record record;
    std::size_t start = 0;
    bool first = true;
    while (start <= line.size()) {
        std::size_t end = line.find(L'\t', start);
        if (end == std::wstring_view::npos) {
            end = line.size();
        }
        const std::wstring_view part = line.substr(start, end - start);
        if (first) {
            record.call = part;
            first = false;
        } else if (const std::size_t equals = part.find(L'='); equals != std::wstring_view::npos) {
            record.fields[std::wstring(part.substr(0, equals))] =
                Unescaped(part.substr(equals + 1));
        }
        start = end + 1;
    }
    return record;
}

}  // namespace detail

// The line of one call, its end of line included.
inline std::string Line(std::wstring_view call, const Fields& fields) {
    std::wstring line(call);
    for (const auto& [key, value] : fields) {
        line += L'\t' + key + L'=' + detail::Escaped(value);
    }
    return detail::Utf8(line) + '\n';
}

inline std::wstring Record::Field(const std::wstring& key) const {
    const auto found = fields.find(key);
    return found == fields.end() ? std::wstring() : found->second;
}

// Every record in the file, in order; none when there is no file.
inline std::vector<Record> ReadRecords(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string contents;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE && read > 0) {
        contents.append(buffer, read);
    }
    CloseHandle(file);

    std::vector<Record> records;
    const std::wstring text = detail::FromUtf8(contents);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        records.push_back(detail::Parsed(std::wstring_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return records;
}

}  // namespace quindor::testing::automation
