// The page's own texts, in the game's language: Polish, or English when the address asks for
// "/EN" as the game does (a whole part, the case ignored).

const polish = {
  lang: 'pl',
  loading: 'Wczytywanie gry…',
  help: 'Spacja, kod operacji i Enter ustawiają drogę lub ruszają pociąg; kliknięcie na schemacie wpisuje kod, prawy przycisk (długie dotknięcie) go nazywa; ? pokazuje kody; Q kończy.',
  stopped: (reason) => `Gra się zatrzymała: ${reason}`,
  notLoaded: 'Nie udało się wczytać gry.',
  download: 'Pobierz ostatnie nagranie',
  downloadAfter: ', by odtworzyć je poleceniem ',
  replay: 'semator /REPLAY=plik',
  badEscape: (part) => `Adres strony jest błędny: „${part}” ma znak % bez dwóch cyfr szesnastkowych (%25 to sam %).`,
  tooLong: (limit) => `Adres strony jest za długi: po „?” ma więcej niż ${limit} znaków.`,
  pausedWhileHidden: 'Gra stanęła, gdy karta była ukryta; dowolny klawisz ją wznawia.',
  turn: 'Obróć telefon poziomo, by ekran był większy.',
  screen: 'Ekran gry',
  messages: 'Komunikaty gry',
  keys: 'Klawisze gry',
  code: 'Kod',
  input: 'Klawiatura gry',
  backspace: 'Cofnij znak',
  report: 'Raport',
};

const english = {
  lang: 'en',
  loading: 'Loading the game…',
  help: 'Space, an operation code and Enter sets a route or moves a train; a click on the diagram types its code, a right click (a long press) names it; ? shows the codes; Q ends.',
  stopped: (reason) => `The game has stopped: ${reason}`,
  notLoaded: 'The game could not be loaded.',
  download: 'Download the latest recording',
  downloadAfter: ', to play it again with ',
  replay: 'semator /REPLAY=file',
  badEscape: (part) => `The page's address is malformed: "${part}" has a % without two hexadecimal digits (%25 is a % itself).`,
  tooLong: (limit) => `The page's address is too long: more than ${limit} characters after the "?".`,
  pausedWhileHidden: 'The game stopped while the tab was hidden; any key goes on.',
  turn: 'Turn the phone sideways for a larger screen.',
  screen: "The game's screen",
  messages: "The game's messages",
  keys: "The game's keys",
  code: 'Code',
  input: "The game's keyboard",
  backspace: 'Backspace',
  report: 'Report',
};

// The texts for the parts of the address after "?", as they stand (not yet decoded).
export function textsFor(parts) {
  return parts.some((part) => part.toUpperCase() === '/EN') ? english : polish;
}
