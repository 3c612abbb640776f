"""The game's words follow the system's language (LANG, LC_MESSAGES, LC_ALL, LANGUAGE as gettext
reads them), English where the game has no catalogue; the second copy says so in that language."""

import subprocess

from driver import ANSWER_TIMEOUT, GATE_WORDS, Game, case, expect, gate_product, run_cases

HEADING = "settingsScreen/heading"

LANGUAGES = [
    (None, "Settings"),
    ("de_DE.UTF-8", "Einstellungen"),
    ("fr_CA.UTF-8", "Réglages"),
    ("es_ES.UTF-8", "Ajustes"),
    ("it_IT.UTF-8", "Impostazioni"),
    ("pt_BR.UTF-8", "Definições"),
    ("nl_NL.UTF-8", "Settings"),  # no Dutch words: English
    ("C.UTF-8", "Settings"),
    ({"LANG": "en_GB.UTF-8", "LC_MESSAGES": "de_AT.UTF-8"}, "Einstellungen"),
    ({"LANG": "de_DE.UTF-8", "LC_ALL": "es_MX.UTF-8"}, "Ajustes"),
    ({"LANG": "nl_NL.UTF-8", "LANGUAGE": "nl:it"}, "Impostazioni"),
    ({"LANG": "C", "LANGUAGE": "de"}, "Settings"),  # the C locale speaks English whatever LANGUAGE says
]


@case
def the_words_follow_the_systems_language(exe, data_dir):
    for lang, heading in LANGUAGES:
        with Game(exe, data_dir, lang=lang) as g:
            g.to_title()
            expect(g.text(HEADING) == heading, "the settings' heading in %r" % (lang,), g.text(HEADING), heading)
            g.quit()


@case
def the_gate_asks_in_the_familys_words_and_a_grown_up_passes_it(exe, data_dir):
    for lang in ("de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "pt_PT.UTF-8", "en_GB.UTF-8"):
        code = lang[:2]
        with Game(exe, data_dir, lang=lang) as g:
            g.to_view()
            g.tap("**/settings_button")
            g.tick(12)
            question = g.text("grownUpGate/box/question")
            numbers, times = GATE_WORDS[code]
            words = question.split()
            expect(len(words) == 3 and words[1] == times and words[0] in numbers[5:] and words[2] in numbers[5:],
                   "a product of numbers 6-9 in %s words" % code, question)
            expect(g.text("grownUpGate/box/title") != "Grown-ups, please tap" or code == "en", "its title too",
                   g.text("grownUpGate/box/title"))
            expect(gate_product(question) is not None, "an answer to work out", question)
            g.pass_gate()
            g.tick(12)
            expect(g.visible("settingsScreen"), "a grown-up who reads %s passes" % code)
            g.quit()


@case
def a_language_set_for_the_game_beats_the_systems(exe, data_dir):
    with Game(exe, data_dir, lang="de_DE.UTF-8", args=("--set", "language=fr")) as g:
        g.to_title()
        expect(g.text(HEADING) == "Réglages", "the game's own choice", g.text(HEADING))
        g.quit()


@case
def the_second_copy_says_why_in_the_familys_language(exe, data_dir):
    with Game(exe, data_dir) as first:
        first.to_title()
        env_run = subprocess.run(["env", "-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES", "LANG=de_DE.UTF-8",
                                  exe, "--headless", "--drive", "--data-dir", data_dir], input=b'{"cmd":"quit"}\n',
                                 capture_output=True, timeout=ANSWER_TIMEOUT)
        expect(env_run.returncode == 3, "the second copy does not start", env_run.returncode)
        err = env_run.stderr.decode("utf-8")
        expect("eine andere Kopie des Spiels" in err and data_dir in err, "it says why, in German", err)
        first.quit()


if __name__ == "__main__":
    run_cases()
