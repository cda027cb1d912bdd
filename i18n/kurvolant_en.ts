<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Announce</name>
    <message>
        <source>Kurve gelöscht.</source>
        <translation>Curve cleared.</translation>
    </message>
    <message>
        <source>Die Ellipse ist aus dem Bild gerollt und rollt von vorn.</source>
        <translation>The ellipse rolled out of the picture and starts again.</translation>
    </message>
    <message>
        <source>Simulation läuft; die Schaltfläche heißt jetzt Abbruch.</source>
        <translation>Running; the button is now called Stop.</translation>
    </message>
    <message>
        <source>Simulation angehalten; die Schaltfläche heißt wieder Simulation.</source>
        <translation>Stopped; the button is called Start again.</translation>
    </message>
    <message>
        <source>Bild gespeichert: %1</source>
        <translation>Picture saved: %1</translation>
    </message>
    <message>
        <source>Kurve gespeichert: %1</source>
        <translation>Curve saved: %1</translation>
    </message>
    <message>
        <source>Dieser Browser lässt kein Bild kopieren; „Bild speichern“ im Menü geht.</source>
        <translation>This browser cannot copy a picture; use “Save picture” in the menu.</translation>
    </message>
    <message>
        <source>Bild kopiert.</source>
        <translation>Picture copied.</translation>
    </message>
    <message>
        <source>Das Bild ließ sich nicht kopieren.</source>
        <translation>The picture could not be copied.</translation>
    </message>
    <message>
        <source>Zurückgesetzt: die Ellipse steht am Anfang, die Kurve ist gelöscht.</source>
        <translation>Reset: the ellipse is back at the start, the curve is cleared.</translation>
    </message>
    <message>
        <source>Link kopiert.</source>
        <translation>Link copied.</translation>
    </message>
    <message>
        <source>Der Browser lässt den Link nicht kopieren; er steht markiert im Feld „Link“: Strg+C kopiert ihn.</source>
        <translation>The browser does not let the link be copied; it stands selected in the field “Link”: Ctrl+C copies it.</translation>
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
        <translation>Kurvolant cannot start: the file %1 is missing on the server or could not be loaded. Load the page again; if it is still missing, put all the folder's files on the server or open kurvolant.html.</translation>
    </message>
    <message>
        <source>Kurvolant kann nicht starten: Das Rechenmodul ließ sich nicht ausführen (%1). Laden Sie die Seite neu oder verwenden Sie einen aktuellen Browser.</source>
        <translation>Kurvolant cannot start: the module could not run (%1). Load the page again or use a current browser.</translation>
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
        <source>Halbachse a der Ellipse: 25 bis 160 Pixel</source>
        <translation>Semi-axis a of the ellipse: 25 to 160 pixels</translation>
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
        <source>Halbachse b der Ellipse: 25 bis 160 Pixel</source>
        <translation>Semi-axis b of the ellipse: 25 to 160 pixels</translation>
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
        <source>Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M: 0 bis 160 Pixel</source>
        <translation>Offset d of the drawing point P from the centre M: 0 to 160 pixels</translation>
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
</context>
</TS>
