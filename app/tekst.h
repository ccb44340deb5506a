// Conversions between Qt's texts and the core's UTF-8 strings and paths.
#pragma once

#include <QString>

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
    return QString::fromStdU16String(sti.u16string());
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
