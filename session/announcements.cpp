/*
 * Picks at most one German sentence for an event's outcome, and one for each result of the faces'
 * own actions. AnnouncementFor chooses the sentence, and AnnouncementOf adds the moment when the
 * sentence has a place for it. Sentences leave here as source text with %1 still open, so a caller
 * can look them up in its catalogue first and then hand the result to FilledAnnouncement. Nothing
 * is kept between calls.
 */
#include "session/announcements.h"

#include "session/translate_noop.h"

namespace kurvolant {

namespace {

// A value outside the named cases ends in null, which AnnouncementFor passes on as nothing to say.
const char* PaceSentence(Pace pace) {
    switch (pace) {
        case Pace::kFull:
            return KV_TRANSLATE_NOOP("Announce", "Tempo normal.");
        case Pace::kHalf:
            return KV_TRANSLATE_NOOP("Announce", "Tempo halb so schnell.");
        case Pace::kQuarter:
            return KV_TRANSLATE_NOOP("Announce", "Tempo ein Viertel so schnell.");
    }
    return nullptr;
}

}  // namespace

// The moment is taken over only when the sentence holds %1: with moment 12, "Moment %1." gives the
// number 12, while "Schritt vor." gives -1.
Announcement AnnouncementOf(const Outcome& o) {
    const char* sentence = AnnouncementFor(o);
    if (!sentence) return {};
    const bool numbered = std::string_view(sentence).find("%1") != std::string_view::npos;
    return {sentence, numbered ? o.moment : -1};
}

// Zero is a number like any other and is filled in; only a negative one leaves the sentence
// unchanged.
std::string FilledAnnouncement(std::string_view sentence, int number) {
    if (number < 0) return std::string(sentence);
    return FillSentence(sentence, {std::to_string(number)});
}

// The first flag set wins and the later ones go unsaid, so moving a test changes what is heard: an
// outcome both started and paced says just "Simulation läuft."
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
    if (o.stepped) return KV_TRANSLATE_NOOP("Announce", "Schritt vor.");
    if (o.stepped_back) return KV_TRANSLATE_NOOP("Announce", "Schritt zurück.");
    if (o.reached) return KV_TRANSLATE_NOOP("Announce", "Moment %1.");
    if (o.paced) return PaceSentence(o.pace);
    return nullptr;
}

// Any %1 is left for the caller to fill. A value outside the enumerators gives an empty sentence,
// not null as in AnnouncementFor.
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
                                     "Dieser Browser lässt kein Bild kopieren. Im Menü lässt "
                                     "sich das Bild speichern.");
        case Saying::kLinkCopied:
            return KV_TRANSLATE_NOOP("Announce", "Link kopiert.");
        case Saying::kLinkShown:
            return KV_TRANSLATE_NOOP("Announce",
                                     "Der Browser lässt den Link nicht kopieren. Er steht markiert "
                                     "im Feld Link, und Strg+C kopiert ihn.");
        case Saying::kLinkWithoutMoment:
            return KV_TRANSLATE_NOOP("Announce",
                                     "Link kopiert. Er öffnet am Anfang, der Moment ist nicht "
                                     "darin.");
    }
    return "";
}

}  // namespace kurvolant
