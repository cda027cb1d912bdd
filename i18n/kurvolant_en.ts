<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>AnimationSaving</name>
    <message>
        <source>Animation wird gespeichert …
Bild %1 von %2</source>
        <translation>Saving the animation …
Frame %1 of %2</translation>
    </message>
    <message>
        <source>Animation speichern</source>
        <translation>Save animation</translation>
    </message>
    <message>
        <source>%p&#xa0;%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Eine Animation lässt sich nur in eine Datei speichern, nicht in eine Pipe.</source>
        <translation>An animation can only be saved to a file, not to a pipe.</translation>
    </message>
    <message>
        <source>Das Bild ließ sich nicht erzeugen.</source>
        <translation>The picture could not be made.</translation>
    </message>
    <message>
        <source>Für eine Animation dieser Größe reicht der Arbeitsspeicher nicht.</source>
        <translation>There is not enough memory for an animation of this size.</translation>
    </message>
    <message>
        <source>Die Animation ließ sich nicht kodieren (%1).</source>
        <translation>The animation could not be encoded (%1).</translation>
    </message>
</context>
<context>
    <name>Announce</name>
    <message>
        <source>Neue Werte: die Kurve beginnt neu.</source>
        <translation>New values: the curve starts again.</translation>
    </message>
    <message>
        <source>Simulation läuft.</source>
        <translation>Running.</translation>
    </message>
    <message>
        <source>Simulation angehalten.</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>Zurückgesetzt: die Ellipse steht am Anfang, die Kurve ist gelöscht.</source>
        <translation>Reset: the ellipse is back at the start, the curve is cleared.</translation>
    </message>
    <message>
        <source>Die Ellipse ist rechts hinausgerollt und beginnt von vorn.</source>
        <translation>The ellipse rolled out on the right and starts again.</translation>
    </message>
    <message>
        <source>%1 nicht gespeichert.</source>
        <translation>%1 not saved.</translation>
    </message>
    <message>
        <source>%1 gespeichert.</source>
        <translation>%1 saved.</translation>
    </message>
    <message>
        <source>Animation %1 nicht gespeichert.</source>
        <translation>Animation %1 not saved.</translation>
    </message>
    <message>
        <source>Animation %1 gespeichert.</source>
        <translation>Animation %1 saved.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Not enough timers available</source>
        <translation>Not enough timers available</translation>
    </message>
    <message>
        <source>Kein Bild für eine Kopie verfügbar</source>
        <translation>No picture available for a copy</translation>
    </message>
    <message>
        <source>Kein Bild mit %1 x %2 Pixeln verfügbar</source>
        <translation>No picture of %1 x %2 pixels available</translation>
    </message>
</context>
<context>
    <name>FrameMenu</name>
    <message>
        <source>„%1“ konnte nicht gespeichert werden:
%2</source>
        <translation>“%1” could not be saved:
%2</translation>
    </message>
    <message>
        <source>Das Bild ließ sich nicht kodieren.</source>
        <translation>The picture could not be encoded.</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>PNG-Bilder (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Ein Bild wird als PNG gespeichert; sein Name endet auf .png.</source>
        <translation>A picture is saved as PNG; its name ends in .png.</translation>
    </message>
    <message>
        <source>Kurve als SVG speichern</source>
        <translation>Save curve as SVG</translation>
    </message>
    <message>
        <source>SVG-Zeichnungen (*.svg)</source>
        <translation>SVG drawings (*.svg)</translation>
    </message>
    <message>
        <source>Eine Kurve wird als SVG gespeichert; ihr Name endet auf .svg.</source>
        <translation>A curve is saved as SVG; its name ends in .svg.</translation>
    </message>
    <message>
        <source>Über Kurvolant</source>
        <translation>About Kurvolant</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Kurvolant %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Eine Ellipse mit den Halbachsen a und b rollt ohne zu gleiten auf einer Geraden. Der Punkt P auf ihrer ersten Achse, um die Verschiebung d vom Mittelpunkt M versetzt, zeichnet dabei seine Rollkurve; F ist ein Brennpunkt.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Tasten&lt;/b&gt;&lt;br&gt;Tab, Umschalt+Tab: zum nächsten, vorigen Bedienelement; nach „Zurücksetzen“ die Zeichnung&lt;br&gt;Pfeil auf, Pfeil ab: den Wert im Feld um 1 ändern&lt;br&gt;Leertaste: Kästchen umschalten, Knopf drücken; Eingabe: Knopf drücken&lt;br&gt;Menütaste oder Umschalt+F10 auf der Zeichnung: das Bildmenü; in einem Feld: dessen eigenes Menü&lt;br&gt;Strg+C auf der Zeichnung: Bild kopieren&lt;br&gt;Strg+S: Bild speichern; Strg+Umschalt+S: Kurve als SVG speichern; Strg+Umschalt+A: Animation speichern&lt;br&gt;F11: Vollbild, Esc: Vollbild verlassen; F1: dieses Fenster; Strg+Q: Beenden&lt;/p&gt;&lt;p&gt;Copyright © 2026 die Entwickler von Kurvolant.&lt;br&gt;Freie Software unter der MIT-Lizenz.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Kurvolant %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;An ellipse with the semi-axes a and b rolls without slipping along a straight line. The point P on its first axis, set off from the centre M by the offset d, traces its roulette; F is a focus.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Keys&lt;/b&gt;&lt;br&gt;Tab, Shift+Tab: to the next, previous control; after “Reset” the drawing&lt;br&gt;Up arrow, down arrow: change the value in the field by 1&lt;br&gt;Space: toggle a check box, press a button; Enter: press a button&lt;br&gt;Menu key or Shift+F10 on the drawing: the picture menu; in a field: its own menu&lt;br&gt;Ctrl+C on the drawing: copy the picture&lt;br&gt;Ctrl+S: save picture; Ctrl+Shift+S: save curve as SVG; Ctrl+Shift+A: save animation&lt;br&gt;F11: full screen, Esc: leave full screen; F1: this window; Ctrl+Q: quit&lt;/p&gt;&lt;p&gt;Copyright © 2026 the Kurvolant developers.&lt;br&gt;Free software under the MIT licence.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Animation speichern</source>
        <translation>Save animation</translation>
    </message>
    <message>
        <source>GIF-Animationen (*.gif);;MP4-Videos (*.mp4);;WebM-Videos (*.webm)</source>
        <translation>GIF animations (*.gif);;MP4 videos (*.mp4);;WebM videos (*.webm)</translation>
    </message>
    <message>
        <source>Eine Animation wird als GIF, MP4 oder WebM gespeichert; ihr Name endet auf .gif, .mp4 oder .webm.</source>
        <translation>An animation is saved as GIF, MP4 or WebM; its name ends in .gif, .mp4 or .webm.</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Bild speichern …</source>
        <translation>Save picture …</translation>
    </message>
    <message>
        <source>Kurve als SVG speichern …</source>
        <translation>Save curve as SVG …</translation>
    </message>
    <message>
        <source>Bild kopieren</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>Animation speichern …</source>
        <translation>Save animation …</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Sprache / Language</source>
        <translation>Sprache / Language</translation>
    </message>
    <message>
        <source>Über Kurvolant</source>
        <translation>About Kurvolant</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>SaveErrorText</name>
    <message>
        <source>Auf dem Datenträger ist nicht genug Platz frei.</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message>
        <source>Es fehlt die Berechtigung, hier zu schreiben.</source>
        <translation>There is no permission to write here.</translation>
    </message>
    <message>
        <source>Die Datei ist schreibgeschützt und wird nicht ersetzt.</source>
        <translation>The file is write-protected and is not replaced.</translation>
    </message>
    <message>
        <source>Das Dateisystem ist schreibgeschützt.</source>
        <translation>The file system is read-only.</translation>
    </message>
    <message>
        <source>Der Ordner existiert nicht.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Das Speicherkontingent ist aufgebraucht.</source>
        <translation>The disk quota is used up.</translation>
    </message>
    <message>
        <source>Das Ziel ist weder eine Datei noch ein Gerät oder eine Pipe.</source>
        <translation>The target is neither a file nor a device or a pipe.</translation>
    </message>
</context>
<context>
    <name>Scene</name>
    <message>
        <source>Ellipse mit %1, %2 und %3.</source>
        <translation>Ellipse with %1, %2 and %3.</translation>
    </message>
    <message>
        <source>%1 = %2</source>
        <translation>%1 = %2</translation>
    </message>
    <message>
        <source>%1 = %2 (Feld leer)</source>
        <translation>%1 = %2 (field empty)</translation>
    </message>
    <message>
        <source>%1 = %2 (eingegeben: %3)</source>
        <translation>%1 = %2 (typed: %3)</translation>
    </message>
    <message>
        <source>Gezeichnet: Kurve und Ellipse mit M, F, P und der Speiche M–P.</source>
        <translation>Drawn: curve and ellipse with M, F, P and the spoke M–P.</translation>
    </message>
    <message>
        <source>Gezeichnet: nur die Kurve.</source>
        <translation>Drawn: the curve only.</translation>
    </message>
    <message>
        <source>Gezeichnet: nur die Ellipse mit M, F, P und der Speiche M–P.</source>
        <translation>Drawn: the ellipse only, with M, F, P and the spoke M–P.</translation>
    </message>
    <message>
        <source>Gezeichnet: nur der Boden.</source>
        <translation>Drawn: the ground only.</translation>
    </message>
    <message>
        <source>Die Ellipse rollt.</source>
        <translation>The ellipse is rolling.</translation>
    </message>
    <message>
        <source>Angehalten; die Ellipse berührt den Boden bei x = %1 von %2.</source>
        <translation>Stopped; the ellipse touches the ground at x = %1 of %2.</translation>
    </message>
</context>
<context>
    <name>Strip</name>
    <message>
        <source>Halbachse a</source>
        <translation>Semi-axis a</translation>
    </message>
    <message>
        <source>Halbachse a der Ellipse</source>
        <translation>Semi-axis a of the ellipse</translation>
    </message>
    <message>
        <source>a erhöhen</source>
        <translation>Increase a</translation>
    </message>
    <message>
        <source>a verringern</source>
        <translation>Decrease a</translation>
    </message>
    <message>
        <source>Halbachse b</source>
        <translation>Semi-axis b</translation>
    </message>
    <message>
        <source>Halbachse b der Ellipse</source>
        <translation>Semi-axis b of the ellipse</translation>
    </message>
    <message>
        <source>b erhöhen</source>
        <translation>Increase b</translation>
    </message>
    <message>
        <source>b verringern</source>
        <translation>Decrease b</translation>
    </message>
    <message>
        <source>Verschiebung</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M</source>
        <translation>Offset d of the tracing point P from the centre M</translation>
    </message>
    <message>
        <source>d erhöhen</source>
        <translation>Increase d</translation>
    </message>
    <message>
        <source>d verringern</source>
        <translation>Decrease d</translation>
    </message>
    <message>
        <source>%1: %2 bis %3 Pixel</source>
        <translation>%1: %2 to %3 pixels</translation>
    </message>
    <message>
        <source>Kurve zeichnen</source>
        <translation>Draw curve</translation>
    </message>
    <message>
        <source>Ellipse zeichnen</source>
        <translation>Draw ellipse</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Simulation</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Die Animation wird noch gespeichert.
Speichern abbrechen und beenden?</source>
        <translation>The animation is still being saved.
Cancel saving and quit?</translation>
    </message>
    <message>
        <source>&amp;Abbrechen und beenden</source>
        <translation>&amp;Cancel and quit</translation>
    </message>
    <message>
        <source>&amp;Weiter speichern</source>
        <translation>&amp;Keep saving</translation>
    </message>
</context>
</TS>
