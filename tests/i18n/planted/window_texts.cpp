// A window's texts with faults planted: german_texts_test.py expects exactly the lines that end
// in "// found".
#include <QCoreApplication>
#include <QLabel>

void Name(QLabel* label, QLabel* other, QLabel* third) {
    label->setText("Halbachse a");                           // found
    label->setToolTip(QStringLiteral("Größe der Ellipse"));  // found
    other->setText(QCoreApplication::translate("Strip", "Halbachse b"));
    other->setToolTip(QCoreApplication::translate("Strip", "%1: %2 bis %3 Pixel")
                          .arg(QString("Der Punkt")));  // found
    third->setText(QObject::tr("Kurve zeichnen"));
    third->setAccessibleName(QString::fromUtf8(u8"Zurücksetzen"));  // found
    // untranslated: a font family, not a text
    third->setFont(QFont("Verdana Größe"));
    third->setObjectName(QStringLiteral("Label(%1)").arg(")\\"));
    third->setAccessibleDescription(R"(die Kurve "endet" hier)");  // found
}

const char* const kMarked[] = {
    QT_TRANSLATE_NOOP("Menu", "Bild speichern …"),
    KV_TRANSLATE_NOOP("Scene", "Gezeichnet: nur der Boden."),
    "Bild speichern",  // found
};

// English and file names pass: "die Kurve" in a comment is no literal.
const char* const kEnglish[] = {"Not enough timers available", "kurvolant-a100.png", "MIT"};
const char kQuote = '"';
const char* const kAfterQuote = "Kein Bild";  // found
