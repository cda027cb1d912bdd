#pragma once
// The language the window speaks: German (the texts in the code), English from the catalogue, or
// qps, the pseudo-language of the layout tests (accepted, never offered). Setting one installs
// its translators, ours and Qt's own, on the application object in place of the earlier ones.

#include <QLocale>
#include <QString>
#include <array>
#include <string_view>

namespace kurvolant {

// Every language id the program accepts, the ones offered to users first.
inline constexpr std::array<std::string_view, 3> kLanguageIds{"de", "en", "qps"};
// The ones --help and the menu offer.
inline constexpr std::array<std::string_view, 2> kOfferedLanguageIds{"de", "en"};

bool IsLanguageId(std::string_view id);

// Needs a QCoreApplication. Every widget has had its LanguageChange event when it returns (and no
// other event). False, and nothing changed, for an unknown id or a catalogue that does not load.
bool SetLanguage(const QString& id);

// The id set last; "de" before any.
QString Language();

// Numbers and dates for the window's texts: German for de, English for the others.
QLocale LanguageLocale();

}  // namespace kurvolant
