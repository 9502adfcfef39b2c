"""Challenges on the page, in a real headless Chromium: a #run= link made by the desktop game (or
by the page from a won game) is checked before anything plays, says what to beat under the
picture, plays its run on the canvas when asked and then its level; a damaged or forged link is
refused in words and the page plays its own levels; a victory offers "Share this run", whose link
opens as a challenge, by mouse and keys and by touch alone on a phone.

Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web
ZARVOK_DESKTOP_BUILD=build-desktop /usr/bin/python3 -m unittest discover -s tests/backends/web -p 'test_*.py'
(without ZARVOK_DESKTOP_BUILD, the desktop's codes are skipped)"""
import os
import subprocess
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import test_page
import test_touch
from pagedriver import poll
from test_page import LIME, PANEL_TEXT_X

REPO = test_page.REPO
# Runs forged as a cheat would: one key or one beat's time changed, packed again with a good
# check (tests/unit/app/ChallengeTest.cpp makes them and holds them to their refusals).
FORGED_RUNS = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'forged-runs.tsv')

# The clipboard as a test double: it takes the text, or refuses as a browser without the
# permission does; navigator.share is the phone's share sheet, which takes the link.
FAKE_CLIPBOARD = """
window.copied = [];
window.shared = [];
const mode = MODE;
Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
  writeText(text) {
    if (mode === 'refuses') return Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
    window.copied.push(text);
    return Promise.resolve();
  },
}});
if (mode === 'share sheet')
  navigator.share = (data) => { window.shared.push(data); return Promise.resolve(); };
"""

CHALLENGE = """
const shown = (id) => { const e = document.getElementById(id); return e && !e.hidden && e.offsetParent !== null; };
return {
  shown: shown('challenge'),
  line: document.getElementById('challengeLine').textContent,
  watch: document.getElementById('watchRun').textContent,
  outcome: document.getElementById('challengeOutcome').textContent,
  levels: document.getElementById('levelsName').textContent,
  share: shown('shareRun'),
  status: shown('shareStatus') ? document.getElementById('shareStatus').textContent : null,
};
"""


# Every line of text the game draws from now on, kept in window.drawnTexts.
WATCH_TEXTS = """
window.drawnTexts = [];
const render = Module.zarvok.renderText;
Module.zarvok.renderText = (text, pixels, bold) => {
  window.drawnTexts.push(text);
  return render(text, pixels, bold);
};
"""


def forged_runs():
    """(what was forged, its code, its refusal) of each row of the fixture."""
    with open(FORGED_RUNS, encoding='ascii') as fixture:
        rows = [line.rstrip('\n').split('\t') for line in fixture if not line.startswith('#')]
    return [tuple(row) for row in rows if len(row) == 3]


def desktop_code(test):
    """The desktop game's challenge code of the golden clocked victory."""
    if not test_page.DESKTOP_BUILD:
        test.skipTest('no desktop build to make the code with (ZARVOK_DESKTOP_BUILD)')
    game = os.path.join(os.path.abspath(test_page.DESKTOP_BUILD), 'game')
    made = subprocess.run(
        [os.path.join(game, 'zarvok'), '--share-run',
         os.path.join(REPO, 'tests', 'replays', 'victory-clocked.txt')],
        cwd=game, capture_output=True, text=True, timeout=120)
    test.assertEqual(made.returncode, 0, made.stderr)
    return made.stdout.strip()


class ChallengeChecks:
    """What the challenge tests share, over a page driven by a test's driver."""

    def challenge(self):
        return self.driver.execute_script(CHALLENGE)

    def wait_for_challenge(self, what, condition, timeout=20):
        found = poll(lambda: condition(self.challenge()), timeout)
        self.assertTrue(found, '%s: %s' % (what, self.challenge()))

    def fake_clipboard(self, mode):
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                    {'source': FAKE_CLIPBOARD.replace('MODE', repr(mode))})

    def page_time(self):
        return self.driver.execute_script('return performance.now();')

    def win_the_walled_in_level(self, enter, up, fire, stop, seconds_before_firing=0):
        """Plays the walled-in enemy's level to its victory by the player's keys or taps, firing
        once the seconds have passed since the start; then stops until the game has ended."""
        enter()
        started = self.page_time()
        up()
        if seconds_before_firing:
            self.assertTrue(poll(lambda: self.page_time() > started + 1000 * seconds_before_firing,
                                 seconds_before_firing + 10))
        fire()
        self.wait_for_text(PANEL_TEXT_X, 332, 'Victory !', LIME)
        ended = self.driver.find_element(By.ID, 'ended')
        self.assertTrue(poll(lambda: ended.is_displayed() or stop(), 20), 'the game did not end')

    def watch_texts(self):
        self.driver.execute_script(WATCH_TEXTS)

    def watched_the_victory(self):
        """Watches the run to its end: the panel showed its victory on the way."""
        self.wait_for_challenge('the watching', lambda c: c['watch'] == 'Stop watching')
        self.wait_for_challenge('the end of the run', lambda c: c['watch'] == 'Watch the run')
        self.assertIn('Victory !', self.driver.execute_script('return window.drawnTexts;'))

    def shared_link(self, share):
        """Shares the ended game's run: the link copied."""
        self.wait_for_challenge('"Share this run" offered', lambda c: c['share'])
        share()
        self.wait_for_challenge('"Link copied"', lambda c: c['status'] == 'Link copied')
        copied = self.driver.execute_script('return window.copied;')
        self.assertEqual(len(copied), 1)
        return copied[0]


class ChallengePageTest(test_page.PageTest, ChallengeChecks):
    def stop(self):
        self.press(Keys.ESCAPE)

    def open_at(self, hash_part):
        # A page of its own: only the hash would change otherwise, which loads nothing.
        self.driver.get('about:blank')
        self.driver.get(self.server.url('games/zarvok/') + hash_part)

    def test_a_desktop_challenge_says_what_to_beat_plays_its_run_and_then_its_level(self):
        code = desktop_code(self)
        self.open_at('#from=chat&run=' + code)
        self.wait_for_challenge('the challenge', lambda c: c['shown'] and c['line'] == 'Beat 3 seconds')
        self.assertIn('challenge', self.challenge()['levels'])
        self.assertIsNone(self.error_box())
        # The run plays on the canvas at its pace to its victory, then its level waits for Enter.
        self.watch_texts()
        self.driver.find_element(By.ID, 'watchRun').click()
        self.watched_the_victory()
        # Esc ends a watching before the run's end; the page's button does too.
        self.driver.find_element(By.ID, 'watchRun').click()
        self.wait_for_challenge('the second watching', lambda c: c['watch'] == 'Stop watching')
        self.press(Keys.ESCAPE)
        self.wait_for_challenge('Esc ending the watching', lambda c: c['watch'] == 'Watch the run')
        self.driver.find_element(By.ID, 'watchRun').click()
        self.wait_for_challenge('the third watching', lambda c: c['watch'] == 'Stop watching')
        self.driver.find_element(By.ID, 'watchRun').click()
        self.wait_for_challenge('the button ending the watching', lambda c: c['watch'] == 'Watch the run')
        self.assertEqual(self.console_errors(), [])

    def test_a_damaged_or_forged_link_is_refused_and_the_page_plays_its_own_levels(self):
        code = desktop_code(self)
        middle = len(code) // 2
        changed = code[:middle] + ('A' if code[middle] != 'A' else 'B') + code[middle + 1:]
        cases = [('one character changed', changed, 'its check does not match'),
                 ('cut short', code[:40], 'This code is'),
                 ('a level code', 'ZL1E-pX0sIY4AZVKoACqSqGAKkqA4FUlUAMVSqYAFSxoAU', 'not a challenge code'),
                 ('far too long', 'ZR1' + 'A' * 20000, 'This code is too long')]
        cases += forged_runs()
        self.assertGreaterEqual(len(cases), 6, 'the fixture of forged runs is missing')
        for what, link_code, reason in cases:
            with self.subTest(what):
                self.open_at('#run=' + link_code)
                message = poll(self.error_box, 30)
                self.assertIsNotNone(message, 'no refusal')
                self.assertTrue(message.startswith('This shared link is damaged: '), message)
                self.assertIn(reason, message)
                self.assertFalse(self.challenge()['shown'])
                self.close_box()
                self.wait_for_level(self.walls, 'the shipped level 1')
                self.assertEqual(self.challenge()['levels'], 'ZARVOK!.TXT')

    def test_a_victory_on_the_page_shares_a_link_that_opens_as_a_challenge_to_beat(self):
        self.fake_clipboard('takes')
        self.open_page()
        self.wait_for_level(self.walls)
        self.drop_levels(test_page.levels_file([test_page.WALLED_IN_ENEMY]), 'easy.txt')
        walls = [(8, 5), (9, 4), (9, 6)]
        self.wait_for_level(walls, 'the dropped level')
        # A slow victory: the panel's seconds pass before the shot.
        self.win_the_walled_in_level(
            lambda: self.press(Keys.ENTER), lambda: self.press(Keys.ARROW_UP),
            lambda: self.press(Keys.SPACE), self.stop, seconds_before_firing=4.5)
        link = self.shared_link(lambda: self.driver.find_element(By.ID, 'shareRun').click())
        self.assertTrue(link.startswith(self.server.url('games/zarvok/#run=ZR1')), link)
        # The link opens as a challenge on that level, and a faster victory beats it.
        self.driver.get('about:blank')
        self.driver.get(link)
        self.wait_for_challenge('the shared challenge', lambda c: c['shown'] and c['line'].startswith('Beat '))
        to_beat = int(self.challenge()['line'].split()[1])
        self.assertGreaterEqual(to_beat, 2)
        self.wait_for_level(walls, 'the challenge level')
        self.win_the_walled_in_level(lambda: self.press(Keys.ENTER), lambda: self.press(Keys.ARROW_UP),
                                     lambda: self.press(Keys.SPACE), self.stop)
        self.wait_for_challenge('the challenge beaten', lambda c: c['outcome'].startswith('You beat it: '))
        beaten = int(self.challenge()['outcome'].split()[3])
        self.assertLess(beaten, to_beat)
        self.assertEqual(self.challenge()['outcome'],
                         'You beat it: %d seconds. Share this run to challenge back.' % beaten)
        self.assertTrue(self.challenge()['share'])
        self.assertEqual([e for e in self.console_errors() if 'damaged' not in e], [])

    def test_a_refused_copy_says_why_and_shows_the_link(self):
        self.fake_clipboard('refuses')
        self.open_page()
        self.wait_for_level(self.walls)
        self.drop_levels(test_page.levels_file([test_page.WALLED_IN_ENEMY]), 'easy.txt')
        self.wait_for_level([(8, 5), (9, 4), (9, 6)], 'the dropped level')
        self.win_the_walled_in_level(lambda: self.press(Keys.ENTER), lambda: self.press(Keys.ARROW_UP),
                                     lambda: self.press(Keys.SPACE), self.stop)
        self.wait_for_challenge('"Share this run" offered', lambda c: c['share'])
        self.driver.find_element(By.ID, 'shareRun').click()
        self.wait_for_challenge('the refusal', lambda c: c['status'] is not None)
        status = self.challenge()['status']
        self.assertTrue(status.startswith('The link cannot be copied (Write permission denied.): '
                                          + self.server.url('games/zarvok/#run=ZR1')), status)
        # A game that is not won offers nothing to share.
        self.driver.find_element(By.ID, 'playAgain').click()
        self.wait_for_challenge('the offer gone', lambda c: not c['share'])
        self.press(Keys.ESCAPE)
        self.assertTrue(poll(lambda: self.driver.find_element(By.ID, 'ended').is_displayed(), 10))
        self.assertFalse(self.challenge()['share'])


class PhoneChallengeTest(test_touch.TouchPageTest, ChallengeChecks):
    def wait_for_text(self, x, y, text, colour):
        self.picture_wait_for_text(y, text, colour)

    def test_a_phone_shares_a_victory_by_touch_and_opens_the_link_as_a_challenge(self):
        self.fake_clipboard('share sheet')
        self.emulate(390, 844)
        self.open_page()
        self.touches('touchStart', {0: {'x': 195, 'y': 5}})
        self.touches('touchEnd', {})
        self.wait_until(self.controls_shown, 'the touch controls')
        self.driver.execute_script(test_page.DROP_FILE, test_page.levels_file([test_page.WALLED_IN_ENEMY]),
                                   'easy.txt')
        self.wait_until(lambda: not test_page.opening_defects(
            test_page.read_picture(self.driver), [(8, 5), (9, 4), (9, 6)]), 'the dropped level')
        self.win_the_walled_in_level(lambda: self.tap('Start'), lambda: self.tap('Up'),
                                     lambda: self.tap('Fire'), lambda: self.tap('Stop'))
        self.wait_for_challenge('"Share this run" offered', lambda c: c['share'])
        self.tap_element('shareRun')
        self.wait_for_challenge('"Link shared"', lambda c: c['status'] == 'Link shared')
        shared = self.driver.execute_script('return window.shared;')
        self.assertEqual(len(shared), 1)
        link = shared[0]['url']
        self.assertTrue(link.startswith(self.server.url('#run=ZR1')), link)
        self.driver.get('about:blank')
        self.driver.get(link)
        self.wait_for_challenge('the challenge', lambda c: c['shown'] and c['line'].startswith('Beat '))
        # Watching and the level, by touch: the run plays, then Start starts the level.
        self.watch_texts()
        self.tap_element('watchRun')
        self.watched_the_victory()
        self.assertEqual(self.console_errors(), [])

    def tap_element(self, element_id):
        x, y = self.driver.execute_script(
            'const box = document.getElementById(arguments[0]).getBoundingClientRect();'
            'return [box.left + box.width / 2, box.top + box.height / 2];', element_id)
        self.touches('touchStart', {0: {'x': x, 'y': y}})
        self.touches('touchEnd', {})


def load_tests(loader, _tests, _pattern):
    """The tests of this file alone: the classes it builds on keep their own."""
    suite = unittest.TestSuite()
    for case in (ChallengePageTest, PhoneChallengeTest):
        suite.addTests(case(name) for name in loader.getTestCaseNames(case) if name in vars(case))
    return suite


if __name__ == '__main__':
    unittest.main()
