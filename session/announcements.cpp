#include "session/announcements.h"

#include "session/translate_noop.h"

namespace kurvolant {

const char* AnnouncementFor(const Outcome& o) {
    if (o.reset)
        return KV_TRANSLATE_NOOP("Announce",
                                 "Zurückgesetzt. Die Ellipse steht am Anfang, die Kurve ist "
                                 "gelöscht.");
    if (o.started) return KV_TRANSLATE_NOOP("Announce", "Simulation läuft.");
    if (o.stopped) return KV_TRANSLATE_NOOP("Announce", "Simulation angehalten.");
    if (o.curve_cleared) return KV_TRANSLATE_NOOP("Announce", "Neue Werte. Die Kurve beginnt neu.");
    if (o.restarted)
        return KV_TRANSLATE_NOOP("Announce",
                                 "Die Ellipse ist rechts hinausgerollt und beginnt von vorn.");
    return nullptr;
}

const char* SentenceFor(Saying saying) {
    switch (saying) {
        case Saying::kSaved:
            return KV_TRANSLATE_NOOP("Announce", "%1 gespeichert.");
        case Saying::kNotSaved:
            return KV_TRANSLATE_NOOP("Announce", "%1 nicht gespeichert.");
        case Saying::kAnimationSaved:
            return KV_TRANSLATE_NOOP("Announce", "Animation %1 gespeichert.");
        case Saying::kAnimationNotSaved:
            return KV_TRANSLATE_NOOP("Announce", "Animation %1 nicht gespeichert.");
        case Saying::kImageCopied:
            return KV_TRANSLATE_NOOP("Announce", "Bild kopiert.");
        case Saying::kImageNotCopied:
            return KV_TRANSLATE_NOOP("Announce", "Das Bild ließ sich nicht kopieren.");
        case Saying::kNoImageCopy:
            return KV_TRANSLATE_NOOP("Announce",
                                     "Dieser Browser lässt kein Bild kopieren. Im Menü geht "
                                     "„Bild speichern“.");
        case Saying::kLinkCopied:
            return KV_TRANSLATE_NOOP("Announce", "Link kopiert.");
        case Saying::kLinkShown:
            return KV_TRANSLATE_NOOP("Announce",
                                     "Der Browser lässt den Link nicht kopieren. Er steht markiert "
                                     "im Feld Link, und Strg+C kopiert ihn.");
    }
    return "";
}

}  // namespace kurvolant
