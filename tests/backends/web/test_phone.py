"""The page's phone habits, in a real headless Chromium: the screen kept on while a game runs
(through a stand-in for the browser's wake lock, which also refuses or is missing), the panel's
outcome, lives and level said in a live region, the page made to fill an iPhone's screen from the
home screen, the sound woken by the first touch after the page was hidden, and the level editor
saying what to tap on a touch screen.

Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web /usr/bin/python3 -m
unittest discover -s tests/backends/web -p 'test_*.py'"""
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import pagedriver
import test_editor
import test_page
from pagedriver import poll, read_picture, text_defects
from test_page import AQUA, LIME, PANEL_TEXT_X

# Run before the page's scripts: the page's visibility set by the test (setVisibility), and, as
# the browser does, a hidden page's wake lock let go.
FAKE_VISIBILITY = """
window.fakeVisibility = 'visible';
Object.defineProperty(Document.prototype, 'visibilityState',
                      {configurable: true, get: () => window.fakeVisibility});
Object.defineProperty(Document.prototype, 'hidden',
                      {configurable: true, get: () => window.fakeVisibility !== 'visible'});
window.setVisibility = (state) => {
  window.fakeVisibility = state;
  document.dispatchEvent(new Event('visibilitychange'));
};
"""

# A wake lock that grants (or, with REFUSE true, refuses) every request and logs what is asked
# of it in window.wakeLockLog; without the API, navigator.wakeLock is undefined.
FAKE_WAKE_LOCK = FAKE_VISIBILITY + """
window.wakeLockLog = [];
const mode = MODE;
class FakeSentinel extends EventTarget {
  constructor() { super(); this.type = 'screen'; this.released = false; }
  release() {
    if (!this.released) {
      this.released = true;
      window.wakeLockLog.push('released');
      this.dispatchEvent(new Event('release'));
    }
    return Promise.resolve();
  }
}
let held = null;
const wakeLock = {
  request(type) {
    window.wakeLockLog.push('requested ' + type);
    if (mode === 'refuses') return Promise.reject(new DOMException('refused', 'NotAllowedError'));
    held = new FakeSentinel();
    return Promise.resolve(held);
  },
};
Object.defineProperty(navigator, 'wakeLock',
                      {configurable: true, value: mode === 'lacks' ? undefined : wakeLock});
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState !== 'visible' && held) held.release();
});
"""

# What the live region says, line by line, and how it is shown.
SPOKEN = """
const region = document.getElementById('spoken');
const box = region.getBoundingClientRect();
return {
  live: region.getAttribute('aria-live'),
  display: getComputedStyle(region).display,
  size: [box.width, box.height],
  outcome: document.getElementById('spokenOutcome').textContent,
  lives: document.getElementById('spokenLives').textContent,
  level: document.getElementById('spokenLevel').textContent,
};
"""

# The page's metas by name, and the insets its body keeps clear, as its style sheet gives them.
HOME_SCREEN = """
const metas = {};
for (const meta of document.querySelectorAll('meta[name]')) metas[meta.name] = meta.content;
const body = Array.from(document.styleSheets[0].cssRules)
    .find((rule) => rule.selectorText === 'body');
return {metas: metas, padding: body.style.padding};
"""

PHONE = (390, 844)
TOUCH_HINT = ('Editing ZARVOK!.TXT. Tap a cell or Paint; Next cell changes it. '
              'Tap Play-test or Save on the panel.')
KEYS_HINT = 'Editing ZARVOK!.TXT. F5 plays the level, Ctrl+S saves.'
NEW_FILE_TOUCH_HINT = 'A new file: ZARVOK!.TXT is written when you tap Save on the panel.'


class PhonePageTest(test_editor.EditorPage):
    def new_browser(self):
        self.driver = pagedriver.start_browser()
        self.addCleanup(self.driver.quit)
        self.log_entries = []

    def before_the_page(self, script):
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def emulate_phone(self):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': PHONE[0], 'height': PHONE[1], 'deviceScaleFactor': 1, 'mobile': True})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': True, 'maxTouchPoints': 5})

    def wake_lock_log(self):
        return self.driver.execute_script('return window.wakeLockLog;')

    def wait_for_wake_lock_log(self, log, what):
        self.assertTrue(poll(lambda: self.wake_lock_log() == log, 20),
                        '%s: the wake lock was %s' % (what, self.wake_lock_log()))

    def set_visibility(self, state):
        self.driver.execute_script('window.setVisibility(arguments[0]);', state)

    def wait_for_panel(self, y, text, colour):
        defects = lambda: text_defects(self.driver, read_picture(self.driver), PANEL_TEXT_X, y,
                                       text, 15, colour)
        self.assertTrue(poll(lambda: not defects(), 20),
                        '"%s" on the panel: %s' % (text, defects()[:3]))

    def spoken(self):
        return self.driver.execute_script(SPOKEN)

    def drop_level(self, rows, walls, **settings):
        self.driver.execute_script(test_page.DROP_FILE, test_page.levels_file([rows], **settings),
                                   'phone.txt')
        self.wait_for_game_level(walls, 'the dropped level')

    # ---- The screen kept on ----
    def test_the_screen_stays_on_while_a_game_runs_and_is_let_go_when_it_stops_or_ends(self):
        self.before_the_page(FAKE_WAKE_LOCK.replace('MODE', "'grants'"))
        self.open_page()
        self.assertEqual(self.wake_lock_log(), [], 'the lock asked for with no game running')
        asked, let_go = 'requested screen', 'released'
        self.press(Keys.ENTER)
        self.wait_for_wake_lock_log([asked], 'a game started')
        self.press(Keys.ESCAPE)
        self.wait_for_wake_lock_log([asked, let_go], 'Esc stopped the game')
        self.press(Keys.ENTER)
        self.wait_for_wake_lock_log([asked, let_go] + [asked], 'the next game')
        # Hidden a moment (the browser lets the lock go) and back in view before the game has
        # taken the loss of the focus: the lock is asked for again, then let go as the game ends.
        self.driver.execute_script("setVisibility('hidden'); setVisibility('visible');")
        self.wait_for_wake_lock_log([asked, let_go] * 3, 'the page hidden a moment')
        self.assertTrue(poll(self.element('ended').is_displayed, 10), 'the game did not end')
        self.element('playAgain').click()
        # A game won: the lock goes once the game puts the level back and its timer stops.
        self.drop_level(test_page.WALLED_IN_ENEMY, [(8, 5), (9, 4), (9, 6)])
        self.press(Keys.ENTER, Keys.ARROW_UP, Keys.SPACE)
        self.wait_for_panel(332, 'Victory !', LIME)
        self.assertEqual(self.wake_lock_log(), [asked, let_go] * 3 + [asked])
        self.wait_for_wake_lock_log([asked, let_go] * 4, 'the game won')
        self.assertEqual(self.console('SEVERE'), [])

    def test_a_browser_that_refuses_the_wake_lock_or_lacks_it_plays_all_the_same(self):
        for mode in ('refuses', 'lacks'):
            with self.subTest(browser=mode):
                self.new_browser()
                self.before_the_page(FAKE_WAKE_LOCK.replace('MODE', "'%s'" % mode))
                self.open_page()
                self.press(Keys.ENTER, Keys.ARROW_UP, Keys.ARROW_UP)
                above = (self.player[0] - 1, self.player[1])
                self.assertTrue(poll(lambda: not test_page.cell_is_black(
                    read_picture(self.driver), above), 15), 'the tank did not move')
                self.press(Keys.ESCAPE)
                self.wait_for_panel(380, 'Seconds:', test_page.FUCHSIA)
                self.assertEqual(self.wake_lock_log(),
                                 ['requested screen'] if mode == 'refuses' else [])
                self.assertEqual(self.console('SEVERE'), [])

    # ---- The live region ----
    def test_the_live_region_says_the_outcome_lives_and_level_as_the_panel_shows_them(self):
        self.open_page()
        spoken = self.spoken()
        self.assertEqual((spoken['live'], spoken['size']), ('polite', [1, 1]))
        self.assertNotEqual(spoken['display'], 'none')
        self.assertEqual((spoken['outcome'], spoken['level']), ('', 'Level: 1'))
        self.wait_for_panel(250, spoken['lives'], AQUA)
        # A hit on the player: one life fewer, said as the panel shows it.
        self.drop_level(test_page.ENEMY_ABOVE_THE_PLAYER, [(0, 4), (0, 6)], fire_threshold='0')
        self.assertEqual(self.spoken()['lives'], 'Live: 3')
        self.press(Keys.ENTER)
        self.assertTrue(poll(lambda: self.spoken()['lives'] == 'Live: 2', 30), self.spoken())
        self.wait_for_panel(250, 'Live: 2', AQUA)
        # A game won: both outcome lines; the next game starts with none.
        self.drop_level(test_page.WALLED_IN_ENEMY, [(8, 5), (9, 4), (9, 6)])
        self.assertEqual(self.spoken()['lives'], 'Live: 3')
        self.press(Keys.ENTER, Keys.ARROW_UP, Keys.SPACE)
        self.wait_for_panel(295, 'Game over.', LIME)
        self.wait_for_panel(332, 'Victory !', LIME)
        self.assertTrue(poll(lambda: self.spoken()['outcome'] == 'Game over. Victory !', 5),
                        self.spoken())
        self.press(Keys.ENTER)
        self.assertTrue(poll(lambda: self.spoken()['outcome'] == '', 10), self.spoken())
        self.assertEqual(self.console('SEVERE'), [])

    # ---- The home screen ----
    def test_the_page_fills_an_iphone_screen_from_the_home_screen_clear_of_its_insets(self):
        self.emulate_phone()
        self.open_page()
        page = self.driver.execute_script(HOME_SCREEN)
        metas = page['metas']
        self.assertEqual(metas.get('apple-mobile-web-app-capable'), 'yes')
        self.assertEqual(metas.get('mobile-web-app-capable'), 'yes')
        self.assertEqual(metas.get('apple-mobile-web-app-status-bar-style'), 'black-translucent')
        self.assertIn('viewport-fit=cover', metas.get('viewport', ''))
        # The body, which holds the touch controls and the footer, keeps the insets clear.
        self.assertEqual(' '.join(page['padding'].split()), ' '.join('env(safe-area-inset-%s)' % side
                                                   for side in ('top', 'right', 'bottom', 'left')))
        self.assertEqual(self.console('SEVERE'), [])

    # ---- The sound after the page was hidden ----
    def test_the_first_touch_after_the_page_was_hidden_wakes_the_resting_sound(self):
        self.before_the_page(FAKE_VISIBILITY)
        self.emulate_phone()
        self.open_page()
        self.tap_element(self.control('Next level'))
        self.wait_for_panel(60, 'Level: 2', AQUA)
        self.assertTrue(poll(lambda: self.audio() == 'suspended', 10),
                        'the audio does not rest: %s' % self.audio())
        # A touch while the page stayed in view leaves it resting for the next sound.
        self.tap_element(self.control('Previous level'))
        self.wait_for_panel(60, 'Level: 1', AQUA)
        self.assertEqual(self.audio(), 'suspended')
        self.set_visibility('hidden')
        self.set_visibility('visible')
        self.tap_element(self.control('Next level'))
        self.assertTrue(poll(lambda: self.audio() == 'running', 5),
                        'the touch did not wake the audio: %s' % self.audio())
        self.assertTrue(poll(lambda: self.audio() == 'suspended', 10), 'it rests again')
        self.assertEqual(self.console('SEVERE'), [])

    def audio(self):
        return self.driver.execute_script('return Module.zarvok.audioState().context;')

    # ---- The editor's hint ----
    def test_the_editor_says_what_to_tap_on_a_touch_screen_and_which_keys_elsewhere(self):
        self.open_page()
        self.open_editor()
        self.wait_for_message(KEYS_HINT)
        self.new_browser()
        self.emulate_phone()
        self.open_page()
        self.tap_element(self.element('editLevels'))
        self.wait_for_title(test_editor.EDITOR_TITLE, 'after a tap on Edit levels')
        self.wait_for_message(TOUCH_HINT)
        # Play-test is a tap on the panel, as the hint says; Leave (Esc) comes back from it.
        self.tap_picture(530, 272)
        self.wait_for_title(test_editor.GAME_TITLE, 'the play-test')
        self.tap_element(self.control('Leave'))
        self.wait_for_message('Play-test of level 1: the game did not start.')
        self.tap_element(self.control('Leave'))
        self.wait_for_game_level(self.walls)
        # A levels file the game no longer finds is a new one, saved with a tap.
        self.driver.execute_script('Module.FS.unlink(arguments[0]);', test_page.LEVELS_PATH)
        self.tap_element(self.element('editLevels'))
        self.wait_for_title(test_editor.EDITOR_TITLE, 'the editor on a new file')
        self.wait_for_message(NEW_FILE_TOUCH_HINT)
        self.assertEqual(self.console('SEVERE'), [])


if __name__ == '__main__':
    unittest.main()
