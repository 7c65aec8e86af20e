// web/keyzone-texts.js: the page's own words, in English and in French. An element with a
// data-text attribute takes the text of that name; the page's script calls the functions
// with what they say. The keys keep the names of their French keycaps in both, and what
// the program itself writes (its screens, the tester's report, the key log's lines) is
// the same text as the window's.
"use strict";

window.KeyzoneTexts = {
  en: {
    languageName: "English",
    language: "Language",
    intro: "A live picture of a French AZERTY keyboard: a DOS program, run on an emulated PC inside this page, " +
      "lights every key green while you hold it and shows the character it types. Hold Escape to quit; keys count " +
      "by their position, whatever your own layout.",
    touch: "This device has a touch screen: Keyzone needs a physical keyboard, plugged in or paired. A keyboard on " +
      "the screen does not send where its keys are.",
    screen: "The emulated PC's screen",
    mapTitle: "Keys tested",
    tested: (n, all) => `tested ${n} of ${all}`,
    reset: "Reset",
    resetTitle: "Clears the keys tested, without restarting the program",
    legendTested: "pressed",
    legendHeld: "held now",
    legendChatter: "chatter",
    legendStuck: "held over 5 s",
    logTitle: "Key events",
    copyLog: "Copy the whole log",
    copied: (n) => `${n} ${n === 1 ? "line" : "lines"} copied.`,
    copyFailed: "The browser did not let the page copy: select the log and copy it by hand.",
    chatterLabel: "Chatter within",
    ms: "ms",
    heldNow: "Held now",
    mostHeld: "most at once",
    runAgain: "Run again",
    testerTitle: "The tester's report",
    reportJson: "The report as JSON",
    reportJsonNote: "(the fields of keyzone --report, and the key log as events)",
    recording: "Download the recording",
    recordingNote: "(keyzone-sim --keys plays it back, and so does this page)",
    finalState: "The final state",
    finalStateNote: "(as keyzone-sim --final-state writes it)",
    fullscreen: "Fullscreen, every key to the program",
    pictureLabel: "Your own picture or recording:",
    dropNote: "(or drop one on the page: a PCX file runs as Keyzone.pcx, a .keys recording is played back)",
    notesKeys: "While the program runs, every key is its own, browser shortcuts included. Chromium still keeps " +
      "Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+Tab and Alt+F4 for itself, and the system keeps Alt+Tab and the Windows key, " +
      "unless the page is in fullscreen with the keyboard locked.",
    notesCode: "The line \"Code ASCII\" shows the code page 850 code and the glyph of the character a key gives; a " +
      "key that gives none shows its key code there instead: Insert gives 210, \"Ê\".",
    dosTitle: "On a DOS PC",
    dosBody: "The same program runs on a real PC with DOS (FreeDOS, or MS-DOS 5 and later), a 386 or later with " +
      "VGA and a VESA BIOS 1.2 or later, and in DOSBox: copy both files into one folder and run KEYZONE there.",
    notesAddress: "Machine profiles as in keyzone --machine go in the address (?machine=vbe=1.1), and so does the " +
      "chatter threshold (?chatter-ms=50).",
    lockSupportYes: "This browser can lock the keyboard, so in fullscreen those keys go to the program as well; " +
      "holding Escape leaves fullscreen.",
    lockSupportNo: "This browser cannot lock the keyboard: those keys stay its own even in fullscreen.",
    locks: (caps, num, scroll, hex) => `The program powers on with Caps Lock ${caps ? "on" : "off"}, Num Lock ` +
      `${num ? "on" : "off"} and Scroll Lock ${scroll ? "on" : "off"} (BIOS flags ${hex}h): a page cannot read your ` +
      "keyboard's lock lights, so they may not match; ?machine=bios-flags=… sets others.",
    loading: "Loading the program…",
    running: "Running: hold Escape to quit.",
    runningPicture: (name) => `Running your picture ${name} as Keyzone.pcx: hold Escape to quit.`,
    replaying: (name) => `Playing back the recording ${name}: its keys are the program's until it ends.`,
    endedExit: (code, line) => `The program ended with exit code ${code}${line ? `: “${line}”` : ""}.`,
    endedRunTimeError: (code, message) => `The program ended with a run-time error, exit code ${code}: ${message}.`,
    endedFault: (code, message) => `The emulated PC stopped the program, exit code ${code}: ${message}.`,
    endedReplay: "The replay reached the end of its recording, where the program was stopped.",
    badProfile: (why) => `The machine profile in the address is not valid: ${why}. Nothing was run.`,
    badChatter: (text) => `The chatter threshold in the address is not valid: “${text}” (a whole number of ` +
      "milliseconds up to 10000). Nothing was run.",
    badRecording: (why) => `That recording cannot be played back: ${why}.`,
    failed: (error) => `The page's program failed: ${error}`,
    moduleFailed: (error) => `The page's program failed: ${error}. Reload the page to run it again.`,
    loadFailed: (error) => `The program could not be loaded: ${error}`,
    fullscreenRefused: (message) => `Fullscreen was refused: ${message}`,
  },

  fr: {
    languageName: "Français",
    language: "Langue",
    intro: "Une image vivante d'un clavier AZERTY français : un programme DOS, exécuté sur un PC émulé dans cette " +
      "page, allume en vert chaque touche tant que vous la tenez et montre le caractère qu'elle tape. Tenez Échap " +
      "pour quitter ; les touches comptent par leur place, quelle que soit la disposition de votre clavier.",
    touch: "Cet appareil a un écran tactile : Keyzone a besoin d'un vrai clavier, branché ou appairé. Un clavier " +
      "affiché à l'écran ne dit pas où sont ses touches.",
    screen: "L'écran du PC émulé",
    mapTitle: "Touches essayées",
    tested: (n, all) => `${n} ${n > 1 ? "essayées" : "essayée"} sur ${all}`,
    reset: "Remettre à zéro",
    resetTitle: "Efface les touches essayées, sans relancer le programme",
    legendTested: "appuyée",
    legendHeld: "tenue",
    legendChatter: "rebond",
    legendStuck: "tenue plus de 5 s",
    logTitle: "Événements des touches",
    copyLog: "Copier tout le journal",
    copied: (n) => `${n} ${n > 1 ? "lignes copiées" : "ligne copiée"}.`,
    copyFailed: "Le navigateur n'a pas laissé la page copier : sélectionnez le journal et copiez-le vous-même.",
    chatterLabel: "Rebond en moins de",
    ms: "ms",
    heldNow: "Tenues",
    mostHeld: "au plus à la fois",
    runAgain: "Relancer",
    testerTitle: "Le rapport du testeur",
    reportJson: "Le rapport en JSON",
    reportJsonNote: "(les champs de keyzone --report, et le journal des touches en events)",
    recording: "Télécharger l'enregistrement",
    recordingNote: "(keyzone-sim --keys le rejoue, et cette page aussi)",
    finalState: "L'état final",
    finalStateNote: "(tel que l'écrit keyzone-sim --final-state)",
    fullscreen: "Plein écran, toutes les touches au programme",
    pictureLabel: "Votre image ou votre enregistrement :",
    dropNote: "(ou déposez-le sur la page : un fichier PCX devient Keyzone.pcx, un enregistrement .keys est rejoué)",
    notesKeys: "Pendant que le programme tourne, toutes les touches sont à lui, raccourcis du navigateur compris. " +
      "Chromium garde pourtant Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+Tab et Alt+F4, et le système Alt+Tab et la touche " +
      "Windows, sauf en plein écran avec le clavier verrouillé.",
    notesCode: "La ligne « Code ASCII » montre le code (page de codes 850) et le glyphe du caractère que donne une " +
      "touche ; une touche qui n'en donne pas y montre son code de touche : Inser donne 210, « Ê ».",
    dosTitle: "Sur un PC sous DOS",
    dosBody: "Le même programme tourne sur un vrai PC sous DOS (FreeDOS, ou MS-DOS 5 et suivants), un 386 ou plus " +
      "récent avec VGA et un BIOS VESA 1.2 ou plus, et dans DOSBox : copiez les deux fichiers dans un dossier et " +
      "lancez-y KEYZONE.",
    notesAddress: "Les profils de machine de keyzone --machine se mettent dans l'adresse (?machine=vbe=1.1), le " +
      "seuil des rebonds aussi (?chatter-ms=50).",
    lockSupportYes: "Ce navigateur sait verrouiller le clavier : en plein écran, ces touches vont aussi au " +
      "programme ; tenir Échap quitte le plein écran.",
    lockSupportNo: "Ce navigateur ne sait pas verrouiller le clavier : ces touches restent les siennes, même en " +
      "plein écran.",
    locks: (caps, num, scroll, hex) => `Le programme démarre avec Verr maj ${caps ? "allumé" : "éteint"}, Verr num ` +
      `${num ? "allumé" : "éteint"} et Arrêt défil ${scroll ? "allumé" : "éteint"} (drapeaux du BIOS ${hex}h) : une ` +
      "page ne peut pas lire les voyants de votre clavier, ils peuvent donc différer ; ?machine=bios-flags=… en " +
      "choisit d'autres.",
    loading: "Chargement du programme…",
    running: "En marche : tenez Échap pour quitter.",
    runningPicture: (name) => `Votre image ${name} tourne comme Keyzone.pcx : tenez Échap pour quitter.`,
    replaying: (name) => `L'enregistrement ${name} est rejoué : ses touches vont au programme jusqu'à la fin.`,
    endedExit: (code, line) => `Le programme s'est terminé avec le code de sortie ${code}${line ? ` : « ${line} »` : ""}.`,
    endedRunTimeError: (code, message) => `Le programme s'est terminé sur une erreur d'exécution, code de sortie ` +
      `${code} : ${message}.`,
    endedFault: (code, message) => `Le PC émulé a arrêté le programme, code de sortie ${code} : ${message}.`,
    endedReplay: "Le rejeu est arrivé à la fin de son enregistrement, où le programme a été arrêté.",
    badProfile: (why) => `Le profil de machine de l'adresse n'est pas valable : ${why}. Rien n'a été lancé.`,
    badChatter: (text) => `Le seuil des rebonds de l'adresse n'est pas valable : « ${text} » (un nombre entier de ` +
      "millisecondes, au plus 10000). Rien n'a été lancé.",
    badRecording: (why) => `Cet enregistrement ne peut pas être rejoué : ${why}.`,
    failed: (error) => `Le programme de la page a échoué : ${error}`,
    moduleFailed: (error) => `Le programme de la page a échoué : ${error}. Rechargez la page pour le relancer.`,
    loadFailed: (error) => `Le programme n'a pas pu être chargé : ${error}`,
    fullscreenRefused: (message) => `Le plein écran a été refusé : ${message}`,
  },
};
