"""The page on a phone, a tablet and a big screen, in a real headless Chromium: touch controls
that play a whole game (in portrait and landscape, several fingers at once) and never scroll the
page, a gamepad through the browser's Gamepad API, the picture at the largest size that fits (at
whole scales when the player sets it so), and the audio context resting between sounds.

Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web /usr/bin/python3 -m
unittest discover -s tests/backends/web -p 'test_*.py'"""
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.support.ui import WebDriverWait

import pagedriver
import test_page
from test_page import AQUA, FUCHSIA, PANEL_TEXT_X, cell_is_black, cell_origin
from pagedriver import read_picture, text_defects

CONTROL_NAMES = ['Up', 'Down', 'Left', 'Right', 'Fire', 'Start', 'Stop', 'Next level',
                 'Previous level', 'Sound']
PORTRAIT = (390, 844)
LANDSCAPE = (844, 390)

# Records, from now on, every white pixel (a shell) the game shows on the field.
WATCH_SHELLS = """
window.shellPixels = [];
const show = Module.zarvok.showArea;
Module.zarvok.showArea = function (x, y, width, height, pointer, pictureWidth) {
  const heap = Module.HEAPU8;
  for (let row = Math.max(y, 10); row < Math.min(y + height, 450); ++row)
    for (let col = Math.max(x, 10); col < Math.min(x + width, 450); ++col) {
      const at = pointer + (row * pictureWidth + col) * 4;
      if (heap[at] === 255 && heap[at + 1] === 255 && heap[at + 2] === 255)
        window.shellPixels.push([col, row]);
    }
  return show.apply(this, arguments);
};
"""

# A gamepad the test holds the buttons of, in place of the browser's: window.fakePad.press(i)
# and release(i) for a standard button index.
FAKE_GAMEPAD = """
(function () {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
               axes: [0, 0, 0, 0], buttons: buttons};
  window.fakePad = {
    pad: pad,
    connected: false,
    press(index) { buttons[index] = {pressed: true, touched: true, value: 1}; },
    release(index) { buttons[index] = {pressed: false, touched: false, value: 0}; },
  };
  navigator.getGamepads = () => [window.fakePad.connected ? pad : null, null, null, null];
})();
"""

CONNECT_GAMEPAD = """
window.fakePad.connected = true;
window.dispatchEvent(new Event('gamepadconnected'));
"""

DISCONNECT_GAMEPAD = """
window.fakePad.connected = false;
window.dispatchEvent(new Event('gamepaddisconnected'));
"""

# Standard gamepad buttons.
PAD_START = 9
PAD_UP = 12


class TouchPageTest(test_page.SiteBrowserTest):
    # ---- The page on a device ----
    def emulate(self, width, height, touch=True):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': touch})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': touch, 'maxTouchPoints': 5})

    def open_page(self):
        self.driver.get(self.server.url())
        self.wait_until(lambda: not test_page.opening_defects(read_picture(self.driver),
                                                              self.walls), 'level 1')

    def wait_until(self, condition, what, timeout=20):
        WebDriverWait(self.driver, timeout, poll_frequency=0.1).until(
            lambda driver: condition(), 'waited for ' + what)

    def console_errors(self):
        self.log_entries.extend(self.driver.get_log('browser'))
        return [entry['message'] for entry in self.log_entries if entry['level'] == 'SEVERE']

    # ---- Touch ----
    def control(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, 'button[aria-label="%s"]' % name)

    def centre(self, name):
        x, y = self.driver.execute_script(
            'const box = arguments[0].getBoundingClientRect();'
            'return [box.left + box.width / 2, box.top + box.height / 2];', self.control(name))
        return {'x': x, 'y': y}

    def touches(self, kind, points):
        """One touch event: the fingers on the screen after it, {id: point}."""
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind,
            'touchPoints': [dict(point, id=finger) for finger, point in points.items()]})

    def tap(self, *names):
        for name in names:
            self.touches('touchStart', {0: self.centre(name)})
            self.touches('touchEnd', {})

    def controls_shown(self):
        return self.control('Fire').is_displayed()

    def picture_wait_for_text(self, y, text, colour):
        self.wait_until(lambda: not text_defects(self.driver, read_picture(self.driver),
                                                 PANEL_TEXT_X, y, text, 15, colour),
                        '"%s" on the panel' % text)

    def seconds_shown(self):
        picture = read_picture(self.driver)
        return any(not text_defects(self.driver, picture, PANEL_TEXT_X, 410, '   * %d *' % n, 15,
                                    FUCHSIA) for n in range(30))

    def tank_moved_up(self, cells):
        """Whether the tank stands the given count of cells above its start."""
        picture = read_picture(self.driver)
        there = (self.player[0] - cells, self.player[1])
        return not cell_is_black(picture, there) and cell_is_black(picture, self.player)

    def shell_above_the_tank(self):
        left, _ = cell_origin(self.player)
        _, top = cell_origin((self.player[0] - 1, self.player[1]))
        return [pixel for pixel in self.driver.execute_script('return window.shellPixels;')
                if left <= pixel[0] < left + test_page.CELL and pixel[1] < top]

    def scroll(self):
        return self.driver.execute_script('return [window.scrollX, window.scrollY];')

    def play_a_game_by_touch(self):
        """Start, one cell up, fire while steering with a second finger, stop, next level."""
        self.tap('Start', 'Up', 'Up')
        self.wait_until(lambda: self.tank_moved_up(1), 'the tank one cell up')
        self.driver.execute_script(WATCH_SHELLS)
        # One finger holds Up: it repeats as a held arrow key does, and the tank drives on;
        # another finger taps Fire meanwhile.
        up = self.centre('Up')
        self.touches('touchStart', {0: up})
        self.wait_until(lambda: self.tank_moved_up(3), 'the tank three cells up')
        self.touches('touchStart', {0: up, 1: self.centre('Fire')})
        self.touches('touchEnd', {0: up})
        self.wait_until(lambda: self.shell_above_the_tank(), 'a shell above the tank')
        self.touches('touchEnd', {})
        self.assertTrue(self.control('Up').get_attribute('class').find('pressed') < 0)
        self.tap('Stop')
        self.wait_until(self.seconds_shown, 'the seconds under "Seconds:"')
        self.tap('Next level')
        self.picture_wait_for_text(60, 'Level: 2', AQUA)

    def test_a_touch_only_player_plays_a_game_in_portrait_and_in_landscape(self):
        for width, height in [PORTRAIT, LANDSCAPE]:
            with self.subTest(window=(width, height)):
                self.emulate(width, height)
                self.open_page()
                # The first touch shows the controls, where no touch was before.
                self.touches('touchStart', {0: {'x': width / 2, 'y': 5}})
                self.touches('touchEnd', {})
                self.wait_until(self.controls_shown, 'the touch controls')
                self.assertEqual(self.layout_problems(width, height), [])
                self.play_a_game_by_touch()
                # A finger dragged over the page scrolls nothing.
                self.touches('touchStart', {0: {'x': width / 2, 'y': height - 20}})
                for step in range(1, 6):
                    self.touches('touchMove', {0: {'x': width / 2, 'y': height - 20 - 60 * step}})
                self.touches('touchEnd', {})
                self.assertEqual(self.scroll(), [0, 0])
                self.assertEqual(self.console_errors(), [])
                self.assertEqual([entry['message'] for entry in self.log_entries
                                  if 'willReadFrequently' in entry['message']], [])

    def layout_problems(self, width, height):
        """What is out of place: a control or the picture off the screen or over another."""
        boxes = self.driver.execute_script(
            'const boxes = {};'
            'for (const name of arguments[0]) {'
            '  const r = document.querySelector(`button[aria-label="${name}"]`)'
            '      .getBoundingClientRect();'
            '  boxes[name] = [r.left, r.top, r.right, r.bottom]; }'
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "boxes.picture = [r.left, r.top, r.right, r.bottom];"
            'return boxes;', CONTROL_NAMES)
        problems = []
        for name, (left, top, right, bottom) in boxes.items():
            if left < 0 or top < 0 or right > width or bottom > height or right - left < 30:
                problems.append('%s at %s' % (name, boxes[name]))
        picture = boxes['picture']
        for name in CONTROL_NAMES:
            left, top, right, bottom = boxes[name]
            if left < picture[2] and right > picture[0] and top < picture[3] and bottom > picture[1]:
                problems.append('%s over the picture' % name)
            # Portrait: under the picture; landscape: on either side.
            if width < height and top < picture[3]:
                problems.append('%s not under the picture' % name)
            if width > height and not (right <= picture[0] or left >= picture[2]):
                problems.append('%s not beside the picture' % name)
        return problems

    def test_each_control_is_a_button_with_its_accessible_name(self):
        self.emulate(*PORTRAIT)
        self.open_page()
        for name in CONTROL_NAMES:
            with self.subTest(name):
                element = self.control(name)
                self.assertEqual(element.tag_name, 'button')
                self.assertEqual(element.accessible_name, name)
        # The page never scrolls, zooms, selects or offers a context menu on touch.
        styles = self.driver.execute_script(
            'const style = getComputedStyle(document.body);'
            "return [style.touchAction, style.userSelect || style.webkitUserSelect,"
            " document.querySelector('meta[name=viewport]').content];")
        self.assertEqual(styles[0], 'none')
        self.assertEqual(styles[1], 'none')
        self.assertIn('user-scalable=no', styles[2])
        self.assertFalse(self.driver.execute_script(
            "return document.getElementById('canvas').dispatchEvent("
            "new MouseEvent('contextmenu', {bubbles: true, cancelable: true}));"))

    def test_the_controls_hide_after_a_key_and_come_back_with_the_next_touch(self):
        self.emulate(*LANDSCAPE)
        self.open_page()
        self.tap('Sound')  # shows them if the page did not at once
        self.wait_until(self.controls_shown, 'the touch controls')
        before = self.canvas_size()
        ActionChains(self.driver).send_keys(Keys.ARROW_UP).perform()
        self.wait_until(lambda: not self.controls_shown(), 'the controls hidden after a key')
        # The picture takes the room the controls left.
        self.wait_until(lambda: self.canvas_size()[0] > before[0], 'a larger picture')
        self.touches('touchStart', {0: {'x': 400, 'y': 5}})
        self.touches('touchEnd', {})
        self.wait_until(self.controls_shown, 'the controls back after a touch')
        self.wait_until(lambda: self.canvas_size() == before, 'the picture as before')

    def canvas_size(self):
        return self.driver.execute_script(
            "const canvas = document.getElementById('canvas');"
            'return [canvas.clientWidth, canvas.clientHeight];')

    # ---- Gamepads ----
    def test_a_gamepad_starts_a_game_with_start_and_steers_with_the_d_pad(self):
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                    {'source': FAKE_GAMEPAD})
        self.open_page()
        self.driver.execute_script(CONNECT_GAMEPAD)
        above = (self.player[0] - 1, self.player[1])
        for button in [PAD_START, PAD_UP, PAD_UP]:
            self.driver.execute_script('window.fakePad.press(arguments[0]);', button)
            self.wait_until(lambda: self.pad_taken(), 'the pressed button taken')
            self.driver.execute_script('window.fakePad.release(arguments[0]);', button)
            self.wait_until(lambda: self.pad_taken(), 'the released button taken')
        self.wait_until(lambda: not cell_is_black(read_picture(self.driver), above)
                        and cell_is_black(read_picture(self.driver), self.player),
                        'the tank one cell up')
        # Held, the D-pad's Up repeats: the tank drives on.
        self.driver.execute_script('window.fakePad.press(arguments[0]);', PAD_UP)
        self.wait_until(lambda: self.tank_moved_up(3), 'the tank three cells up', 30)
        # The pad going lets go of what it held, without a word on the console.
        self.driver.execute_script(DISCONNECT_GAMEPAD)
        self.pad_taken()
        self.assertEqual(self.console_errors(), [])

    def pad_taken(self):
        """Whether the page has handed the fake pad's state over (a display frame later)."""
        return self.driver.execute_async_script(
            'const done = arguments[0];'
            'requestAnimationFrame(() => requestAnimationFrame(() => done(true)));')

    # ---- The picture's scale ----
    def fills_stage(self):
        return test_page.fills_stage(self.driver)

    def whole_scales(self):
        return self.driver.find_element(By.ID, 'wholeScales')

    def test_the_picture_fills_the_stage_or_takes_whole_scales_when_set_and_the_footer_folds(self):
        # window, the least scale filling the stage gives, the canvas with whole-number scales
        # only (None: below 1x, where both rules fill the stage), whether the footer folds away
        cases = [
            ((1920, 1080), 2.05, [1252, 978], False),
            ((1000, 800), 1.45, [626, 489], False),
            ((640, 480), 0.5, None, True),
        ]
        for (width, height), least_scale, whole, folds in cases:
            with self.subTest(window=(width, height)):
                self.emulate(width, height, touch=False)
                self.open_page()
                self.wait_until(self.fills_stage, 'the picture filling the stage')
                scale = self.canvas_size()[0] / pagedriver.PICTURE_WIDTH
                self.assertGreaterEqual(scale, least_scale)
                self.assertNotEqual(scale, int(scale))
                details = self.driver.find_element(By.ID, 'footerDetails')
                toggle = self.driver.find_element(By.ID, 'footerToggle')
                self.assertEqual(details.is_displayed(), not folds)
                self.assertEqual(toggle.is_displayed(), folds)
                if folds:
                    toggle.click()
                    self.wait_until(details.is_displayed, 'the keys and files')
                    self.assertEqual(toggle.get_attribute('aria-expanded'), 'true')
                # The setting resizes at once, both ways; off again, it leaves the next case
                # the page's own rule.
                self.whole_scales().click()
                if whole:
                    self.wait_until(lambda: self.canvas_size() == whole, 'the canvas %s' % whole)
                else:
                    self.wait_until(self.fills_stage, 'the picture filling the stage below 1x')
                self.whole_scales().click()
                self.wait_until(self.fills_stage, 'the picture filling the stage again')
                self.assertEqual(self.driver.find_element(By.ID, 'canvas').value_of_css_property(
                    'image-rendering'), 'pixelated')
                self.assertEqual(self.driver.execute_script(
                    "const canvas = document.getElementById('canvas');"
                    'return [canvas.width, canvas.height];'),
                    [pagedriver.PICTURE_WIDTH, pagedriver.PICTURE_HEIGHT])
        self.assertEqual(self.console_errors(), [])

    def test_whole_number_scales_only_is_kept_across_a_reload(self):
        self.emulate(1000, 800, touch=False)
        self.open_page()
        self.assertFalse(self.whole_scales().is_selected())
        self.whole_scales().click()
        self.wait_until(lambda: self.canvas_size() == [626, 489], 'the picture at 1x')
        self.open_page()
        self.assertTrue(self.whole_scales().is_selected())
        self.wait_until(lambda: self.canvas_size() == [626, 489], '1x after a reload')
        self.whole_scales().click()
        self.wait_until(self.fills_stage, 'the picture filling the stage')
        self.open_page()
        self.assertFalse(self.whole_scales().is_selected())
        self.wait_until(self.fills_stage, 'the picture filling the stage after a reload')
        self.assertEqual(self.console_errors(), [])

    # ---- Sound ----
    def audio(self):
        return self.driver.execute_script('return Module.zarvok.audioState();')

    def test_the_audio_rests_a_second_after_the_last_sound_and_wakes_for_the_next(self):
        self.open_page()
        ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.wait_until(lambda: self.audio()['context'] == 'running', 'the audio running')
        self.wait_until(lambda: self.audio()['context'] == 'suspended', 'the audio resting', 10)
        starts = len(self.audio()['starts'])
        # A key does not wake it; the game's next sound does (the page's call the game makes),
        # and starts once the context runs.
        ActionChains(self.driver).send_keys('x').perform()
        self.driver.execute_script("Module.zarvok.playSound('/zarvok/CLICK.WAV');")
        self.wait_until(lambda: len(self.audio()['starts']) > starts, 'the sound started')
        self.assertEqual(self.audio()['starts'][-1]['context'], 'running', self.audio())
        self.wait_until(lambda: self.audio()['context'] == 'suspended', 'the audio resting', 10)
        self.assertEqual(self.console_errors(), [])


if __name__ == '__main__':
    unittest.main()
