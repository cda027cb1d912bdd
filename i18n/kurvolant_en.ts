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
        <source>Bild kopiert.</source>
        <translation>Picture copied.</translation>
    </message>
    <message>
        <source>Das Bild ließ sich nicht kopieren.</source>
        <translation>The picture could not be copied.</translation>
    </message>
    <message>
        <source>Link kopiert.</source>
        <translation>Link copied.</translation>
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
    <message>
        <source>Zurückgesetzt. Die Ellipse steht am Anfang, die Kurve ist gelöscht.</source>
        <translation>Reset. The ellipse is back at the start, the curve is cleared.</translation>
    </message>
    <message>
        <source>Neue Werte. Die Kurve beginnt neu.</source>
        <translation>New values. The curve starts again.</translation>
    </message>
    <message>
        <source>Der Browser lässt den Link nicht kopieren. Er steht markiert im Feld Link, und Strg+C kopiert ihn.</source>
        <translation>The browser does not let the link be copied. It stands selected in the field Link, and Ctrl+C copies it.</translation>
    </message>
    <message>
        <source>Tempo normal.</source>
        <translation>Normal speed.</translation>
    </message>
    <message>
        <source>Tempo halb so schnell.</source>
        <translation>Half speed.</translation>
    </message>
    <message>
        <source>Tempo ein Viertel so schnell.</source>
        <translation>Quarter speed.</translation>
    </message>
    <message>
        <source>Schritt vor.</source>
        <translation>Step forward.</translation>
    </message>
    <message>
        <source>Schritt zurück.</source>
        <translation>Step back.</translation>
    </message>
    <message>
        <source>Moment %1.</source>
        <translation>Moment %1.</translation>
    </message>
    <message>
        <source>Link kopiert. Er öffnet am Anfang, der Moment ist nicht darin.</source>
        <translation>Link copied. It opens at the start, without the moment.</translation>
    </message>
    <message>
        <source>Dieser Browser lässt kein Bild kopieren. Im Menü lässt sich das Bild speichern.</source>
        <translation>This browser cannot copy a picture. The menu can save it instead.</translation>
    </message>
</context>
<context>
    <name>Curve</name>
    <message>
        <source>Die Kurve ist eine gerade Linie in %1 Pixeln Höhe.</source>
        <translation>The curve is a straight line %1 pixels high.</translation>
    </message>
    <message>
        <source>Die Kurve ist eine glatte Welle.</source>
        <translation>The curve is a smooth wave.</translation>
    </message>
    <message>
        <source>Die Kurve hat Spitzen, wo P den Boden berührt.</source>
        <translation>The curve has cusps where P touches the ground.</translation>
    </message>
    <message>
        <source>Die Kurve hat Schleifen, P taucht dort unter den Boden.</source>
        <translation>The curve has loops where P dips below the ground.</translation>
    </message>
    <message>
        <source>Eine Wiederholung ist %1 Pixel lang, der Umfang der Ellipse.</source>
        <translation>One repeat is %1 pixels long, the perimeter of the ellipse.</translation>
    </message>
    <message>
        <source>Eine Wiederholung ist %1 Pixel lang, der halbe Umfang der Ellipse.</source>
        <translation>One repeat is %1 pixels long, half the perimeter of the ellipse.</translation>
    </message>
    <message>
        <source>Die gezeichnete Kurve hat %1 Wiederholungen begonnen.</source>
        <translation>The drawn curve has begun %1 repeats.</translation>
    </message>
    <message>
        <source>P ist zwischen %1 und %2 Pixel hoch über dem Boden.</source>
        <translation>P is between %1 and %2 pixels above the ground.</translation>
    </message>
    <message>
        <source>Noch ist nichts gezeichnet.</source>
        <translation>Nothing is drawn yet.</translation>
    </message>
    <message>
        <source>Gezeichnet sind %1 Punkte von x %2 bis %3 von %4.</source>
        <translation>%1 points are drawn, from x %2 to %3 of %4.</translation>
    </message>
    <message>
        <source>P ist jetzt bei x %1, %2 Pixel hoch, %3.</source>
        <translation>P is now at x %1, %2 pixels high, %3.</translation>
    </message>
    <message>
        <source>steigend</source>
        <translation>rising</translation>
    </message>
    <message>
        <source>fallend</source>
        <translation>falling</translation>
    </message>
    <message>
        <source>an einem Tiefpunkt</source>
        <translation>at a low point</translation>
    </message>
    <message>
        <source>an einem Hochpunkt</source>
        <translation>at a high point</translation>
    </message>
    <message>
        <source>gleichbleibend</source>
        <translation>level</translation>
    </message>
    <message>
        <source>Punkt %1 von %2, x %3, %4 Pixel hoch, %5.</source>
        <translation>Point %1 of %2, x %3, %4 pixels high, %5.</translation>
    </message>
    <message>
        <source>minus %1</source>
        <translation>minus %1</translation>
    </message>
    <message>
        <source>Die gezeichnete Kurve hat eine Wiederholung begonnen.</source>
        <translation>The drawn curve has begun one repeat.</translation>
    </message>
    <message>
        <source>Gezeichnet ist ein Punkt bei x %1 von %2.</source>
        <translation>One point is drawn, at x %1 of %2.</translation>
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
    <message>
        <source>&lt;p&gt;&lt;b&gt;Kurvolant %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Eine Ellipse mit den Halbachsen a und b rollt ohne zu gleiten auf einer Geraden. Der Punkt P auf ihrer ersten Achse, um die Verschiebung d vom Mittelpunkt M versetzt, zeichnet dabei seine Rollkurve; F ist ein Brennpunkt.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Tasten&lt;/b&gt;&lt;br&gt;Tab, Umschalt+Tab: zum nächsten, vorigen Bedienelement; nach „Zurücksetzen“ die Zeichnung&lt;br&gt;Pfeil auf, Pfeil ab: den Wert im Feld um 1 ändern&lt;br&gt;Leertaste: Kästchen umschalten, Knopf drücken; Eingabe: Knopf drücken&lt;br&gt;Menütaste oder Umschalt+F10 auf der Zeichnung: das Bildmenü; in einem Feld: dessen eigenes Menü&lt;br&gt;Ein Klick auf die Zeichnung gibt ihr die Tastatur&lt;br&gt;Leertaste auf der Zeichnung, F8 überall: Simulation starten, anhalten&lt;br&gt;Pfeil rechts oder Bild ab auf der Zeichnung: Schritt vor; Pfeil links oder Bild auf: Schritt zurück; Pos1: Moment 0&lt;br&gt;Umschalt+Pfeil rechts, Umschalt+Pfeil links auf der Zeichnung: zum nächsten, vorigen Punkt der Kurve; Umschalt+Bild ab, Umschalt+Bild auf: zehn Punkte&lt;br&gt;D auf der Zeichnung: Kurve beschreiben; T: Ton an, aus&lt;br&gt;Strg+C auf der Zeichnung: Bild kopieren&lt;br&gt;Strg+S: Bild speichern; Strg+Umschalt+S: Kurve als SVG speichern; Strg+Umschalt+A: Animation speichern&lt;br&gt;F11: Vollbild, Esc: Vollbild verlassen; F1: dieses Fenster; Strg+Q: Beenden&lt;/p&gt;&lt;p&gt;Copyright © 2026 die Entwickler von Kurvolant.&lt;br&gt;Freie Software unter der MIT-Lizenz.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Kurvolant %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;An ellipse with the semi-axes a and b rolls without slipping along a straight line. The point P on its first axis, set off from the centre M by the offset d, traces its roulette; F is a focus.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Keys&lt;/b&gt;&lt;br&gt;Tab, Shift+Tab: to the next, previous control; after “Reset” the drawing&lt;br&gt;Up arrow, down arrow: change the value in the field by 1&lt;br&gt;Space: toggle a check box, press a button; Enter: press a button&lt;br&gt;Menu key or Shift+F10 on the drawing: the picture menu; in a field: its own menu&lt;br&gt;A click on the drawing gives it the keyboard&lt;br&gt;Space on the drawing, F8 anywhere: start, stop the simulation&lt;br&gt;Right arrow or Page Down on the drawing: step forward; left arrow or Page Up: step back; Home: moment 0&lt;br&gt;Shift+Right arrow, Shift+Left arrow on the drawing: to the next, previous point of the curve; Shift+Page Down, Shift+Page Up: ten points&lt;br&gt;D on the drawing: describe the curve; T: tone on, off&lt;br&gt;Ctrl+C on the drawing: copy the picture&lt;br&gt;Ctrl+S: save picture; Ctrl+Shift+S: save curve as SVG; Ctrl+Shift+A: save animation&lt;br&gt;F11: full screen, Esc: leave full screen; F1: this window; Ctrl+Q: quit&lt;/p&gt;&lt;p&gt;Copyright © 2026 the Kurvolant developers.&lt;br&gt;Free software under the MIT licence.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bild speichern …</source>
        <translation>Save picture …</translation>
    </message>
    <message>
        <source>Kurve als SVG speichern …</source>
        <translation>Save curve as SVG …</translation>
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
        <source>Link kopieren</source>
        <translation>Copy link</translation>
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
        <source>Über Kurvolant</source>
        <translation>About Kurvolant</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Schritt vor</source>
        <translation>Step forward</translation>
    </message>
    <message>
        <source>Schritt zurück</source>
        <translation>Step back</translation>
    </message>
    <message>
        <source>Zu Moment …</source>
        <translation>Go to moment …</translation>
    </message>
    <message>
        <source>Nächste Scheitellage</source>
        <translation>Next vertex pose</translation>
    </message>
    <message>
        <source>Vorige Scheitellage</source>
        <translation>Previous vertex pose</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Normal (1×)</source>
        <translation>Normal (1×)</translation>
    </message>
    <message>
        <source>Halb so schnell (½×)</source>
        <translation>Half speed (½×)</translation>
    </message>
    <message>
        <source>Zu &amp;Moment …</source>
        <translation>Go to &amp;moment …</translation>
    </message>
    <message>
        <source>Ein Viertel so schnell (¼×)</source>
        <translation>Quarter speed (¼×)</translation>
    </message>
    <message>
        <source>Animation als WebM speichern …</source>
        <translation>Save animation as WebM …</translation>
    </message>
    <message>
        <source>Kurve beschreiben</source>
        <translation>Describe curve</translation>
    </message>
    <message>
        <source>Ton</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>Bildmenü</source>
        <translation>Picture menu</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Die rollende Ellipse und die Kurve ihres Punkts P</source>
        <translation>The rolling ellipse and the curve of its point P</translation>
    </message>
    <message>
        <source>Tasten</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Tab, Umschalt+Tab</source>
        <translation>Tab, Shift+Tab</translation>
    </message>
    <message>
        <source>zum nächsten, vorigen Bedienelement</source>
        <translation>to the next, previous control</translation>
    </message>
    <message>
        <source>Pfeil hoch, runter</source>
        <translation>Arrow up, down</translation>
    </message>
    <message>
        <source>im Feld: Wert um 1 ändern</source>
        <translation>in a field: change the value by 1</translation>
    </message>
    <message>
        <source>Leertaste</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Kästchen umschalten, Schaltfläche drücken</source>
        <translation>toggle a check box, press a button</translation>
    </message>
    <message>
        <source>Eingabetaste</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Schaltfläche drücken</source>
        <translation>press a button</translation>
    </message>
    <message>
        <source>Menütaste, Umschalt+F10</source>
        <translation>Menu key, Shift+F10</translation>
    </message>
    <message>
        <source>Bildmenü (außer in einem Feld)</source>
        <translation>picture menu (except in a field)</translation>
    </message>
    <message>
        <source>Strg+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>auf dem Bild: das Bild kopieren</source>
        <translation>on the picture: copy the picture</translation>
    </message>
    <message>
        <source>Strg+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>save the picture</translation>
    </message>
    <message>
        <source>Strg+Umschalt+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Kurve als SVG speichern</source>
        <translation>save the curve as SVG</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Menü schließen</source>
        <translation>close the menu</translation>
    </message>
    <message>
        <source>Die rollende Ellipse und die Kurve ihres Punkts P.</source>
        <translation>The rolling ellipse and the curve of its point P.</translation>
    </message>
    <message>
        <source>Das Bild ließ sich nicht kodieren.</source>
        <translation>The picture could not be encoded.</translation>
    </message>
    <message>
        <source>Der Browser hat das Vollbild abgelehnt.</source>
        <translation>The browser refused full screen.</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Kurvolant im Browser: Eine Ellipse rollt auf einer Geraden, und ein Punkt auf ihrer Achse zeichnet seine Kurve. Halbachsen und Abstand sind einstellbar.</source>
        <translation>Kurvolant in the browser: an ellipse rolls along a straight line, and a point on its axis draws its curve. The semi-axes and the offset can be set.</translation>
    </message>
    <message>
        <source>Kurvolant braucht JavaScript, und es ist in diesem Browser abgeschaltet. Schalten Sie JavaScript für diese Seite ein und laden Sie sie neu.</source>
        <translation>Kurvolant needs JavaScript, and it is switched off in this browser. Switch JavaScript on for this page and load it again.</translation>
    </message>
    <message>
        <source>Kurvolant kann nicht starten: Dieser Browser hat kein WebAssembly, oder es ist abgeschaltet. Verwenden Sie einen aktuellen Browser (Firefox, Chrome, Edge, Safari) oder schalten Sie WebAssembly ein.</source>
        <translation>Kurvolant cannot start: this browser has no WebAssembly, or it is switched off. Use a current browser (Firefox, Chrome, Edge, Safari) or switch WebAssembly on.</translation>
    </message>
    <message>
        <source>Kurvolant kann so nicht starten: Die Seite ist als Datei geöffnet, und daraus lädt der Browser ihr Rechenmodul (kurvolant.wasm) nicht. Öffnen Sie kurvolant.html, die ganze Seite in einer Datei, oder stellen Sie diesen Ordner über einen Webserver bereit (scripts/web.sh --serve).</source>
        <translation>Kurvolant cannot start like this: the page is opened as a file, and from there the browser does not load its module (kurvolant.wasm). Open kurvolant.html, the whole page in one file, or serve this folder from a web server (scripts/web.sh --serve).</translation>
    </message>
    <message>
        <source>Kurvolant kann nicht starten: Die Datei %1 fehlt auf dem Server oder ließ sich nicht laden. Laden Sie die Seite neu; fehlt sie weiter, legen Sie alle Dateien des Ordners auf den Server oder öffnen Sie kurvolant.html.</source>
        <translation>Kurvolant cannot start: the file %1 is missing on the server or could not be loaded. Load the page again; if it is still missing, put all the folder&apos;s files on the server or open kurvolant.html.</translation>
    </message>
    <message>
        <source>Kurvolant kann nicht starten: Das Rechenmodul ließ sich nicht ausführen (%1). Laden Sie die Seite neu oder verwenden Sie einen aktuellen Browser.</source>
        <translation>Kurvolant cannot start: the module could not run (%1). Load the page again or use a current browser.</translation>
    </message>
    <message>
        <source>Kurvolant kann in diesem Rahmen nicht starten: Die einbettende Seite hat ihn abgeschottet (sandbox ohne allow-same-origin), und so darf die Seite ihr Rechenmodul (kurvolant.wasm) nicht laden. Die einbettende Seite kann allow-same-origin zum sandbox-Attribut hinzufügen oder kurvolant.html einbetten.</source>
        <translation>Kurvolant cannot start in this frame: the embedding page has sandboxed it (sandbox without allow-same-origin), so the page may not load its computing module (kurvolant.wasm). The embedding page can add allow-same-origin to the frame&apos;s sandbox attribute, or embed kurvolant.html instead.</translation>
    </message>
    <message>
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message>
        <source>Simulation starten oder anhalten, überall</source>
        <translation>start or stop the simulation, anywhere</translation>
    </message>
    <message>
        <source>auf dem Bild: starten oder anhalten</source>
        <translation>on the picture: start or stop</translation>
    </message>
    <message>
        <source>Pfeil rechts, Bild runter</source>
        <translation>Right arrow, Page Down</translation>
    </message>
    <message>
        <source>auf dem Bild: einen Schritt vor</source>
        <translation>on the picture: one step forward</translation>
    </message>
    <message>
        <source>Pfeil links, Bild hoch</source>
        <translation>Left arrow, Page Up</translation>
    </message>
    <message>
        <source>auf dem Bild: einen Schritt zurück</source>
        <translation>on the picture: one step back</translation>
    </message>
    <message>
        <source>Pos1</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>auf dem Bild: zum Moment 0</source>
        <translation>on the picture: to moment 0</translation>
    </message>
    <message>
        <source>Moment</source>
        <translation>Moment</translation>
    </message>
    <message>
        <source>Anzeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Die Ellipse rollt.</source>
        <translation>The ellipse is rolling.</translation>
    </message>
    <message>
        <source>Moment %1 von 0 bis %2</source>
        <translation>Moment %1 of 0 to %2</translation>
    </message>
    <message>
        <source>Kein Moment dieses Rollens. Der nächste Schritt zählt von hier.</source>
        <translation>Not a moment of this roll. The next step counts from here.</translation>
    </message>
    <message>
        <source>Animation wird gespeichert</source>
        <translation>Saving the animation</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Die Animation ließ sich nicht kodieren.</source>
        <translation>The animation could not be encoded.</translation>
    </message>
    <message>
        <source>Umschalt+Pfeil rechts, links</source>
        <translation>Shift+Right arrow, Left arrow</translation>
    </message>
    <message>
        <source>auf dem Bild: zum nächsten, vorigen Punkt der Kurve</source>
        <translation>on the drawing: to the next, previous point of the curve</translation>
    </message>
    <message>
        <source>Umschalt+Bild runter, hoch</source>
        <translation>Shift+Page Down, Page Up</translation>
    </message>
    <message>
        <source>auf dem Bild: zehn Punkte der Kurve weiter, zurück</source>
        <translation>on the drawing: ten points of the curve on, back</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>auf dem Bild: die Kurve in Worten</source>
        <translation>on the drawing: the curve in words</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>auf dem Bild: Ton an oder aus, seine Höhe folgt der Höhe von P</source>
        <translation>on the drawing: tone on or off, its pitch follows the height of P</translation>
    </message>
    <message>
        <source>Ton an.</source>
        <translation>Tone on.</translation>
    </message>
    <message>
        <source>Ton aus.</source>
        <translation>Tone off.</translation>
    </message>
    <message>
        <source>Vollbild.</source>
        <translation>Full screen.</translation>
    </message>
    <message>
        <source>Vollbild beendet.</source>
        <translation>Full screen ended.</translation>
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
    <message>
        <source>Die Verknüpfung gehört einem anderen Benutzer in einem geteilten Ordner und wird nicht verfolgt.</source>
        <translation>The link belongs to another user in a shared folder and is not followed.</translation>
    </message>
    <message>
        <source>Die Pipe gehört einem anderen Benutzer in einem geteilten Ordner und wird nicht beschrieben.</source>
        <translation>The pipe belongs to another user in a shared folder and is not written to.</translation>
    </message>
    <message>
        <source>Kein Programm liest aus der Pipe.</source>
        <translation>No program reads from the pipe.</translation>
    </message>
</context>
<context>
    <name>Scene</name>
    <message>
        <source>Ellipse mit %1, %2 und %3.</source>
        <translation>Ellipse with %1, %2 and %3.</translation>
    </message>
    <message>
        <source>Die Ellipse rollt.</source>
        <translation>The ellipse is rolling.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 %2, Feld leer</source>
        <translation>%1 %2, field empty</translation>
    </message>
    <message>
        <source>%1 %2, eingegeben %3</source>
        <translation>%1 %2, typed %3</translation>
    </message>
    <message>
        <source>Gezeichnet sind Kurve und Ellipse mit M, F, P und der Speiche von M nach P.</source>
        <translation>The curve and the ellipse are drawn, with M, F, P and the spoke from M to P.</translation>
    </message>
    <message>
        <source>Gezeichnet ist nur die Kurve.</source>
        <translation>Only the curve is drawn.</translation>
    </message>
    <message>
        <source>Gezeichnet ist nur die Ellipse mit M, F, P und der Speiche von M nach P.</source>
        <translation>Only the ellipse is drawn, with M, F, P and the spoke from M to P.</translation>
    </message>
    <message>
        <source>Gezeichnet ist nur der Boden.</source>
        <translation>Only the ground is drawn.</translation>
    </message>
    <message>
        <source>Angehalten. Die Ellipse berührt den Boden bei %1 von %2 Pixeln.</source>
        <translation>Stopped. The ellipse touches the ground at %1 of %2 pixels.</translation>
    </message>
    <message>
        <source>%1, verwendet %2</source>
        <translation>%1, in use %2</translation>
    </message>
    <message>
        <source>Feld leer, verwendet %1</source>
        <translation>field empty, in use %1</translation>
    </message>
</context>
<context>
    <name>Strip</name>
    <message>
        <source>Halbachse a</source>
        <translation>Semiaxis a</translation>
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
        <translation>Semiaxis b</translation>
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
        <source>d erhöhen</source>
        <translation>Increase d</translation>
    </message>
    <message>
        <source>d verringern</source>
        <translation>Decrease d</translation>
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
        <source>Simulation</source>
        <translation>Start</translation>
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
        <source>Halbachse a der Ellipse</source>
        <translation>Semiaxis a of the ellipse</translation>
    </message>
    <message>
        <source>Halbachse b der Ellipse</source>
        <translation>Semiaxis b of the ellipse</translation>
    </message>
    <message>
        <source>Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M</source>
        <translation>Offset d of the tracing point P from the centre M</translation>
    </message>
    <message>
        <source>%1, %2 bis %3 Pixel</source>
        <translation>%1, %2 to %3 pixels</translation>
    </message>
    <message>
        <source>Zeichnung</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>Halbachse a der Ellipse, 25 bis 160 Pixel</source>
        <translation>Semiaxis a of the ellipse, 25 to 160 pixels</translation>
    </message>
    <message>
        <source>Halbachse b der Ellipse, 25 bis 160 Pixel</source>
        <translation>Semiaxis b of the ellipse, 25 to 160 pixels</translation>
    </message>
    <message>
        <source>Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M, 0 bis 160 Pixel</source>
        <translation>Offset d of the tracing point P from the centre M, 0 to 160 pixels</translation>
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
    <message>
        <source>Zu Moment</source>
        <translation>Go to moment</translation>
    </message>
    <message>
        <source>&amp;Moment der Rolle (0 bis %1)</source>
        <translation>&amp;Moment of the roll (0 to %1)</translation>
    </message>
    <message>
        <source>Moment der Rolle</source>
        <translation>Moment of the roll</translation>
    </message>
    <message>
        <source>Vollbild.</source>
        <translation>Full screen.</translation>
    </message>
    <message>
        <source>Vollbild beendet.</source>
        <translation>Full screen ended.</translation>
    </message>
    <message>
        <source>Ton an.</source>
        <translation>Tone on.</translation>
    </message>
    <message>
        <source>Ton aus.</source>
        <translation>Tone off.</translation>
    </message>
</context>
</TS>
