// Conversions between Qt's texts and the core's UTF-8 strings and paths.
#pragma once

#include <QDateTime>
#include <QString>

#include <ctime>

#include <filesystem>
#include <string>

inline QString Q(const std::string& tekst) { return QString::fromStdString(tekst); }
inline std::string U(const QString& tekst) { return tekst.toStdString(); }

// Paths cross as UTF-16, so that no code page is involved on any platform.
inline std::filesystem::path Sti(const QString& tekst)
{
    return std::filesystem::path(tekst.toStdU16String());
}
inline QString Tekst(const std::filesystem::path& sti)
{
    return QString::fromStdU16String(sti.generic_u16string());
}

// A local date and time as the core takes it.
inline std::tm TidFra(const QDateTime& t)
{
    std::tm tid{};
    tid.tm_year = t.date().year() - 1900;
    tid.tm_mon = t.date().month() - 1;
    tid.tm_mday = t.date().day();
    tid.tm_hour = t.time().hour();
    tid.tm_min = t.time().minute();
    tid.tm_sec = t.time().second();
    return tid;
}

// Absolute, with "." and ".." resolved as text.
inline std::filesystem::path AbsoluttSti(const std::filesystem::path& sti)
{
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(sti, ec);
    if (ec) abs = sti;
    abs = abs.lexically_normal();
    // A folder keeps no trailing separator.
    if (abs.has_parent_path() && abs.filename().empty()) abs = abs.parent_path();
    return abs;
}
