"""The game's page in a real headless Chromium: it loads cleanly, shows the opening, plays, reads
keys with modifiers held, decodes its sounds before the game starts, takes levels files of the
player's own with the levels check beside the picture, refuses damaged ones in its box, keeps the
rules of the game's error boxes, and offers every ended game's replay as a download, which the
desktop game verifies.

Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web
ZARVOK_DESKTOP_BUILD=build-desktop /usr/bin/python3 -m unittest discover -s tests/backends/web -p 'test_*.py'
(without ZARVOK_DESKTOP_BUILD, the desktop's check of a downloaded replay is skipped)"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import pagedriver
from pagedriver import poll, read_picture, text_defects

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
BUILD = os.path.abspath(os.environ.get('ZARVOK_WEB_BUILD', os.path.join(REPO, 'build-web')))
# The folder web.sh serves and a host uploads: the page's files alone.
SITE = os.path.join(BUILD, 'site')
# A desktop build (its game/ folder: zarvok and its pictures), which verifies the page's replays.
DESKTOP_BUILD = os.environ.get('ZARVOK_DESKTOP_BUILD')
PAGE_FILES = ['index.html', 'page.js', 'index.js', 'index.wasm', 'index.data', 'favicon.png',
              'manifest.webmanifest', 'sw.js', 'icon-192.png', 'icon-512.png']

BLACK = 0x000000
MAROON = 0x800000
OLIVE = 0x808000
LIME = 0x00FF00
FUCHSIA = 0xFF00FF
AQUA = 0x00FFFF
PANEL_TEXT_X = 482
CELL = 40
FIELD = 10  # the field's top-left corner


def shipped_level_one():
    """Level 1 of the shipped levels file: (row, column) of its walls and of the player."""
    with open(os.path.join(REPO, 'data', 'ZARVOK!.TXT'), encoding='latin-1') as levels:
        rows = levels.read().splitlines()[14:25]
    walls = [(r, c) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell == '1']
    player = next((r, c) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell == '2')
    return walls, player


def cell_origin(cell):
    row, col = cell
    return FIELD + col * CELL, FIELD + row * CELL


def opening_defects(picture, walls):
    """Pixels of the frame, the first panel separator and the walls that are not as drawn."""
    defects = []

    def expect(x, y, colour, what):
        if len(defects) < 5 and picture.pixel(x, y) != colour:
            defects.append('%s at (%d, %d) is %06x' % (what, x, y, picture.pixel(x, y)))

    # The frame (5, 8)-(620, 455), but for the box at the top left where the pacing star lands.
    for x in range(5, 620):
        if x >= 16:
            expect(x, 8, MAROON, 'frame')
        expect(x, 454, MAROON, 'frame')
    for y in range(32, 455):
        expect(5, y, MAROON, 'frame')
    for y in range(8, 455):
        expect(619, y, MAROON, 'frame')
    for x in range(461, 613):
        expect(x, 56, MAROON, 'separator')
    expect(460, 56, BLACK, 'left of the separator')
    expect(613, 56, BLACK, 'right of the separator')
    # A wall is olive from 1 to 38 pixels into its cell, its outer ring black.
    for wall in walls:
        left, top = cell_origin(wall)
        for dy in range(CELL):
            for dx in range(CELL):
                ring = dx in (0, CELL - 1) or dy in (0, CELL - 1)
                expect(left + dx, top + dy, BLACK if ring else OLIVE, 'wall %s' % (wall,))
    return defects


def cell_is_black(picture, cell):
    left, top = cell_origin(cell)
    return all(picture.pixel(left + dx, top + dy) == BLACK
               for dy in range(CELL) for dx in range(CELL))


def levels_file(level_rows, hits='1', fire_threshold='2'):
    """A levels file: settings where enemies never fire, then the given levels."""
    settings = ['Timer', '15', 'Fire', fire_threshold, 'Bonus', '100', 'Hits', hits, 'Lives', '3',
                'Reserved', '0', 'Levels follow', 'Level 1']
    lines = settings + [row for level in level_rows for row in level + ['next']]
    return '\r\n'.join(lines) + '\r\n'


# An enemy walled in on three sides right above the player, who faces it: one shot wins.
WALLED_IN_ENEMY = ['00000000000'] * 8 + ['00000100000', '00001310000', '00000200000']
# An enemy in the top row between two walls, the player at the bottom of its column: the enemy
# can only set off downwards, and with the fire threshold 0 it fires as it sets off.
ENEMY_ABOVE_THE_PLAYER = ['00001310000'] + ['00000000000'] * 9 + ['00000200000']
SOUNDS = ['/zarvok/ARROW.WAV', '/zarvok/BOMB.WAV', '/zarvok/CLICK.WAV']


def shipped_levels_text():
    with open(os.path.join(REPO, 'data', 'ZARVOK!.TXT'), encoding='latin-1') as levels:
        return levels.read()


def without_first_player_start(text):
    """The levels with level 1's player start (its rows are lines 15 to 25) made an empty cell."""
    lines = text.split('\n')
    lines[14:25] = [row.replace('2', '0') for row in lines[14:25]]
    return '\n'.join(lines)

DROP_FILE = """
const dropped = new DataTransfer();
dropped.items.add(new File([arguments[0]], arguments[1], {type: 'text/plain'}));
document.getElementById('stage').dispatchEvent(
    new DragEvent('drop', {dataTransfer: dropped, bubbles: true, cancelable: true}));
"""


# Why the canvas is not whole inside the window and clear of the levels check, or null.
PICTURE_AND_CHECK_PLACES = """
const canvas = document.getElementById('canvas').getBoundingClientRect();
const check = document.getElementById('levelsCheck').getBoundingClientRect();
const ratio = canvas.width / canvas.height;
if (canvas.left < 0 || canvas.top < 0 || canvas.right > innerWidth || canvas.bottom > innerHeight)
  return 'the canvas ' + JSON.stringify(canvas) + ' leaves the window ' + innerWidth + 'x' + innerHeight;
if (!(canvas.bottom <= check.top || canvas.right <= check.left))
  return 'the canvas ' + JSON.stringify(canvas) + ' meets the check ' + JSON.stringify(check);
if (check.top >= innerHeight || check.left >= innerWidth) return 'the check is out of view';
if (Math.abs(ratio - 626 / 489) > 0.01) return 'the canvas is ' + canvas.width + 'x' + canvas.height;
return null;
"""


def fills_stage(driver):
    """Whether the canvas is the largest picture that fits the stage: it meets the stage's width
    or height, and the other side keeps the picture's aspect, rounded down."""
    width, height, stage_width, stage_height = driver.execute_script(
        "const canvas = document.getElementById('canvas');"
        "const stage = document.getElementById('stage');"
        'return [canvas.clientWidth, canvas.clientHeight, stage.clientWidth, stage.clientHeight];')
    by_width = width == stage_width and height == (
        stage_width * pagedriver.PICTURE_HEIGHT // pagedriver.PICTURE_WIDTH)
    by_height = height == stage_height and width == (
        stage_height * pagedriver.PICTURE_WIDTH // pagedriver.PICTURE_HEIGHT)
    return width <= stage_width and height <= stage_height and (by_width or by_height)


def game_file_size(build, name):
    """The size of a file of the game's folder as the page packs it."""
    return os.path.getsize(os.path.join(build, 'game', name))


# Run before the page's scripts: the browser's decoder is handed the wave file of that size
# (arguments[0]) with more channels than any browser decodes; its header still says it is a whole
# PCM wave file, so the game's check passes it.
UNDECODABLE_SOUND = """
const size = %d;
const decode = OfflineAudioContext.prototype.decodeAudioData;
OfflineAudioContext.prototype.decodeAudioData = function (buffer, ...rest) {
  if (buffer.byteLength === size) new DataView(buffer).setUint16(22, 0x7A7A, true);
  return decode.call(this, buffer, ...rest);
};
"""


LEVELS_PATH = '/zarvok/ZARVOK!.TXT'
SOUND_LINE = (482, 170, 612, 195)  # the panel's sound line: left, top, right, bottom

# Keys dispatched in one go: the page has queued them all before the game takes the first.
QUEUE_KEYS = """
for (const [key, code] of arguments[0])
  document.getElementById('canvas').dispatchEvent(
      new KeyboardEvent('keydown', {key: key, code: code, bubbles: true, cancelable: true}));
"""

FETCH_TEXT = """
const done = arguments[arguments.length - 1];
fetch(arguments[0]).then((answer) => answer.text()).then(done, (error) => done(null));
"""


# Run before the page's scripts: a decoder that never answers.
SILENT_DECODER = """
OfflineAudioContext.prototype.decodeAudioData = function () { return new Promise(() => {}); };
"""


def skip_without_site():
    missing = [name for name in PAGE_FILES if not os.path.exists(os.path.join(SITE, name))]
    if missing:
        raise unittest.SkipTest('no web build in %s (missing %s)' % (SITE, ', '.join(missing)))


class SiteBrowserTest(unittest.TestCase):
    """A fresh browser for each test on the page served from the site folder's root."""

    @classmethod
    def setUpClass(cls):
        skip_without_site()
        cls.server = pagedriver.StaticServer(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.driver = pagedriver.start_browser()
        self.addCleanup(self.driver.quit)
        self.walls, self.player = shipped_level_one()
        self.log_entries = []


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        skip_without_site()
        # The page from a sub-path of the server, as on any static host.
        cls.root = tempfile.mkdtemp(prefix='zarvok-web-')
        os.makedirs(os.path.join(cls.root, 'games'))
        os.symlink(SITE, os.path.join(cls.root, 'games', 'zarvok'))
        cls.server = pagedriver.StaticServer(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.root, ignore_errors=True)

    def setUp(self):
        self.driver = pagedriver.start_browser()
        self.addCleanup(self.driver.quit)
        self.log_entries = []
        self.walls, self.player = shipped_level_one()

    def open_page(self):
        self.driver.get(self.server.url('games/zarvok/'))

    def wait_for_level(self, walls, what='level 1 after the opening'):
        found = poll(lambda: not opening_defects(read_picture(self.driver), walls), 30)
        self.assertTrue(found, '%s: %s' % (what, opening_defects(read_picture(self.driver), walls)))

    def press(self, *keys):
        for key in keys:
            ActionChains(self.driver).send_keys(key).perform()

    def browser_log(self):
        """Every console entry of the page so far (the driver hands each entry out once)."""
        self.log_entries.extend(self.driver.get_log('browser'))
        return self.log_entries

    def console_errors(self):
        return [entry['message'] for entry in self.browser_log() if entry['level'] == 'SEVERE']

    def wait_for_text(self, x, y, text, colour, point_size=15):
        found = poll(lambda: not text_defects(self.driver, read_picture(self.driver), x, y, text,
                                              point_size, colour), 20)
        self.assertTrue(found, '"%s" at (%d, %d): %s' % (
            text, x, y, text_defects(self.driver, read_picture(self.driver), x, y, text,
                                     point_size, colour)[:5]))

    def error_box(self):
        box = self.driver.find_element(By.ID, 'errorBox')
        if box.get_attribute('open') is None:
            return None
        return self.driver.find_element(By.ID, 'errorMessage').text

    def drop_levels(self, text, name='ZARVOK!.TXT'):
        self.driver.execute_script(DROP_FILE, text, name)

    def test_the_page_loads_without_console_errors_and_shows_the_panel_and_level_one(self):
        self.open_page()
        self.wait_for_level(self.walls)
        picture = read_picture(self.driver)
        self.assertEqual(opening_defects(picture, self.walls), [])
        self.assertEqual(text_defects(self.driver, picture, PANEL_TEXT_X, 380, 'Seconds:', 15,
                                      FUCHSIA), [])
        self.assertEqual(self.driver.execute_script("return document.querySelector('title').text"),
                         'Zarvok!  Vastel ')
        self.assertEqual(self.driver.switch_to.active_element.get_attribute('id'), 'canvas')
        self.assertEqual(self.console_errors(), [])

    def start_and_move_up(self):
        """Enter starts a game; the first Up arms the tank, the second drives it one cell."""
        above = (self.player[0] - 1, self.player[1])
        self.assertTrue(cell_is_black(read_picture(self.driver), above))
        self.press(Keys.ENTER, Keys.ARROW_UP, Keys.ARROW_UP)
        moved = poll(lambda: not cell_is_black(read_picture(self.driver), above)
                     and cell_is_black(read_picture(self.driver), self.player), 15)
        self.assertTrue(moved, 'the tank did not move from %s to %s' % (self.player, above))
        # The tank is the desktop's picture, pixel for pixel: the browser's decoder changed nothing.
        width, height, tank = pagedriver.read_bmp(os.path.join(BUILD, 'game', 'pp01.bmp'))
        left, top = cell_origin(above)

        def differences():
            picture = read_picture(self.driver)
            shown = [picture.pixel(left + x, top + y) for y in range(height) for x in range(width)]
            return sum(a != b for a, b in zip(shown, tank))

        self.assertTrue(poll(lambda: differences() == 0, 5),
                        '%d pixels of the tank facing up differ' % differences())

    def test_enter_starts_a_game_and_an_arrow_key_moves_the_tank_one_cell(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.start_and_move_up()
        self.assertEqual(self.console_errors(), [])

    def audio(self):
        return self.driver.execute_script('return Module.zarvok.audioState();')

    def test_every_sound_is_decoded_before_the_game_starts_and_audio_starts_with_the_first_key(self):
        self.open_page()
        self.wait_for_level(self.walls)
        audio = self.audio()
        self.assertEqual(audio['decoded'], SOUNDS)
        # The start-up sound is the game's first play: its sound was decoded already.
        self.assertEqual(audio['plays'][0],
                         {'sound': '/zarvok/BOMB.WAV', 'decoded': True, 'context': 'none'})
        self.assertEqual(audio['context'], 'none', 'no audio before a key or click')
        self.press(Keys.ENTER)
        self.assertTrue(poll(lambda: self.audio()['context'] == 'running', 10), self.audio())
        self.assertEqual(self.console_errors(), [])

    def test_the_first_hit_on_the_player_plays_its_decoded_click(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.drop_levels(levels_file([ENEMY_ABOVE_THE_PLAYER], fire_threshold='0'), 'fire.txt')
        self.wait_for_level([(0, 4), (0, 6)], 'the dropped level')
        self.press(Keys.ENTER)

        def clicks():
            return [play for play in self.audio()['plays'] if play['sound'].endswith('CLICK.WAV')]

        self.assertTrue(poll(clicks, 30), 'no hit on the player: %s' % self.audio())
        # The context may be resting between sounds when the hit comes: the click wakes it and
        # starts once it runs.
        self.assertEqual(clicks()[0]['decoded'], True)
        self.assertIn(clicks()[0]['context'], ['running', 'suspended'])

        def click_starts():
            return [start for start in self.audio()['starts']
                    if start['sound'].endswith('CLICK.WAV')]

        self.assertTrue(poll(click_starts, 10), 'the click never started: %s' % self.audio())
        self.assertEqual(click_starts()[0], {'sound': '/zarvok/CLICK.WAV', 'context': 'running'})
        self.assertEqual(self.console_errors(), [])

    def console_warnings(self):
        return [entry['message'] for entry in self.browser_log()
                if entry['level'] == 'WARNING' and 'zarvok:' in entry['message']]

    def test_a_sound_the_browser_cannot_decode_leaves_the_game_silent_for_it_and_says_so(self):
        size = game_file_size(BUILD, 'CLICK.WAV')
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                    {'source': UNDECODABLE_SOUND % size})
        self.open_page()
        self.wait_for_level(self.walls)
        self.assertEqual(self.audio()['decoded'], ['/zarvok/ARROW.WAV', '/zarvok/BOMB.WAV'])
        self.assertTrue(any('cannot decode sound' in warning and 'CLICK.WAV' in warning
                            for warning in self.console_warnings()))
        # The file is in the game's folder all the same, for the game to open.
        self.assertEqual(self.driver.execute_script(
            "return Module.FS.readFile('/zarvok/CLICK.WAV').length;"), size)
        self.start_and_move_up()
        self.assertEqual(self.console_errors(), [])

    def test_a_decoder_that_never_answers_holds_the_game_back_only_for_a_while(self):
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                    {'source': SILENT_DECODER})
        self.open_page()
        self.wait_for_level(self.walls)
        self.assertEqual(self.audio()['decoded'], [])
        still_decoding = [warning for warning in self.console_warnings()
                          if 'is still decoding; the game starts without it' in warning]
        self.assertEqual(len(still_decoding), 3, still_decoding)
        self.start_and_move_up()
        self.assertEqual(self.console_errors(), [])

    def test_game_keys_count_with_modifiers_held_and_the_browser_keeps_its_shortcuts(self):
        self.open_page()
        self.wait_for_level(self.walls)
        # Ctrl+Enter starts a game, Alt+Up arms the tank and drives it one cell.
        above = (self.player[0] - 1, self.player[1])
        for modifier, key in [(Keys.CONTROL, Keys.ENTER), (Keys.ALT, Keys.ARROW_UP),
                              (Keys.ALT, Keys.ARROW_UP)]:
            ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()
        self.assertTrue(poll(lambda: not cell_is_black(read_picture(self.driver), above), 15),
                        'Alt+Up did not move the tank')
        # The page keeps from the browser what it hands the game, and nothing else; a focused
        # button of the page keeps the keys that press it and move the focus on.
        cases = [
            ('ArrowLeft', 'ArrowLeft', 'altKey', 'canvas', True),  # not back in the history
            (' ', 'Space', 'ctrlKey', 'canvas', True),
            (' ', 'Space', None, 'canvas', True),  # no scrolling
            ('ArrowLeft', 'Numpad4', None, 'canvas', True),
            ('Enter', 'NumpadEnter', 'shiftKey', 'canvas', True),
            ('w', 'KeyW', 'ctrlKey', 'canvas', False),
            ('PageDown', 'PageDown', 'ctrlKey', 'canvas', False),
            ('-', 'Minus', 'ctrlKey', 'canvas', False),  # zoom out
            ('F5', 'F5', None, 'canvas', False),
            ('Tab', 'Tab', None, 'canvas', True),  # the focus stays on the canvas
            ('Tab', 'Tab', 'shiftKey', 'canvas', True),
            ('Tab', 'Tab', 'altKey', 'canvas', False),
            ('Backspace', 'Backspace', None, 'canvas', True),  # not back in the history
            ('Delete', 'NumpadDecimal', None, 'canvas', True),
            ('Tab', 'Tab', None, 'footerToggle', False),
            ('Backspace', 'Backspace', None, 'footerToggle', True),
        ]
        for key, code, modifier, target, kept_from_browser in cases:
            with self.subTest(key=key, code=code, modifier=modifier, target=target):
                prevented = self.driver.execute_script(
                    'const init = {key: arguments[0], code: arguments[1], bubbles: true,'
                    ' cancelable: true};'
                    'if (arguments[2]) init[arguments[2]] = true;'
                    'return !document.getElementById(arguments[3]).dispatchEvent('
                    "new KeyboardEvent('keydown', init));", key, code, modifier, target)
                self.assertEqual(prevented, kept_from_browser)
        self.assertEqual(self.console_errors(), [])

    def test_esc_stops_the_game_and_shows_its_seconds_between_asterisks(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.start_and_move_up()
        self.press(Keys.ESCAPE)
        shown = poll(lambda: next((seconds for seconds in range(0, 30) if not text_defects(
            self.driver, read_picture(self.driver), PANEL_TEXT_X, 410, '   * %d *' % seconds, 15,
            FUCHSIA)), None), 15)
        self.assertIsNotNone(shown, 'no "* N *" under "Seconds:"')

    def test_esc_with_no_game_running_ends_it_and_the_page_offers_a_new_one(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.press(Keys.ESCAPE)
        ended = self.driver.find_element(By.ID, 'ended')
        self.assertTrue(poll(ended.is_displayed, 10), 'the page does not show that the game ended')
        self.driver.find_element(By.ID, 'playAgain').click()
        self.assertTrue(poll(lambda: not ended.is_displayed(), 10))
        self.wait_for_level(self.walls, 'level 1 after Play again')

    def test_a_dropped_levels_file_plays_its_level_and_a_hit_on_the_enemy_wins(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.drop_levels(levels_file([WALLED_IN_ENEMY]), 'easy.txt')
        walls = [(8, 5), (9, 4), (9, 6)]
        self.wait_for_level(walls, 'the dropped level')
        self.assertEqual(self.driver.find_element(By.ID, 'levelsName').text, 'easy.txt')
        self.press(Keys.ENTER, Keys.ARROW_UP, Keys.SPACE)
        self.wait_for_text(PANEL_TEXT_X, 295, 'Game over.', LIME)
        self.wait_for_text(PANEL_TEXT_X, 332, 'Victory !', LIME)
        self.assertEqual(self.console_errors(), [])

    def test_a_damaged_levels_file_shows_its_message_in_the_box_and_the_game_goes_on(self):
        self.open_page()
        self.wait_for_level(self.walls)
        picker = self.driver.find_element(By.ID, 'levelsPicker')
        self.driver.execute_script('arguments[0].hidden = false;', picker)
        damaged = os.path.join(tempfile.mkdtemp(prefix='zarvok-levels-'), 'broken.txt')
        with open(damaged, 'wb') as levels:
            levels.write(b'Timer\r\n15\r\n\x00\x00\x07\xff binary')
        picker.send_keys(damaged)
        message = poll(self.error_box, 10)
        self.assertEqual(message, 'Cannot play the levels of "broken.txt": it is not a text file.')
        self.driver.find_element(By.CSS_SELECTOR, '#errorBox button').click()
        self.assertTrue(poll(lambda: self.error_box() is None, 10))
        self.assertEqual(self.driver.find_element(By.ID, 'levelsName').text, 'ZARVOK!.TXT')
        # The game goes on with its own levels.
        self.start_and_move_up()

    def levels_check(self):
        """The levels check as the page shows it: its heading, whether it says the file is clean,
        and the messages of each of its sections (None for a section it does not show)."""
        def section(section_id):
            element = self.driver.find_element(By.ID, section_id)
            if not element.is_displayed():
                return None
            return [item.get_attribute('textContent')
                    for item in element.find_elements(By.TAG_NAME, 'li')]

        panel = self.driver.find_element(By.ID, 'levelsCheck')
        if not panel.is_displayed():
            return None
        return {
            'title': self.driver.find_element(By.ID, 'checkTitle').text,
            'clean': self.driver.find_element(By.ID, 'checkClean').is_displayed(),
            'errors': section('checkErrors'),
            'warnings': section('checkWarnings'),
            'notes': section('checkNotes'),
            'details': section('checkDetails'),
        }

    def wait_for_levels_check(self, name):
        title = 'Levels check of ' + name
        shown = poll(lambda: (self.levels_check() or {}).get('title') == title, 10)
        self.assertTrue(shown, 'no levels check of %s: %s' % (name, self.levels_check()))
        return self.levels_check()

    def test_a_dropped_levels_file_shows_its_check_beside_the_picture(self):
        shipped = shipped_levels_text()
        twelve_levels = '12 levels; the panel shows "Zarvok ! (12)"'
        # name, text, whether it is clean, and a message of each section that must show it.
        cases = [
            ('shipped.txt', shipped, True, {'details': twelve_levels}),
            ('crlf.txt', shipped.replace('\n', '\r\n'), True, {'details': twelve_levels}),
            ('no start.txt', without_first_player_start(shipped), False,
             {'warnings': 'line 15 level 1 has no player start'}),
            ('shopping.txt', 'Milk\nEggs\nBread\nApples\n', False,
             {'warnings': 'the file holds no level'}),
        ]
        self.open_page()
        self.wait_for_level(self.walls)
        self.assertIsNone(self.levels_check(), 'a check before any file was dropped')
        for name, text, clean, messages in cases:
            with self.subTest(name):
                self.drop_levels(text, name)
                check = self.wait_for_levels_check(name)
                self.assertEqual(self.driver.find_element(By.ID, 'levelsName').text, name)
                self.assertEqual(check['clean'], clean, check)
                self.assertIsNone(check['errors'], check)
                if clean:
                    self.assertIsNone(check['warnings'], check)
                for section, message in messages.items():
                    self.assertTrue(any(message in shown for shown in check[section] or []),
                                    '%r not in the %s: %s' % (message, section, check))
        # A file the page refuses is not played and not checked: the check of the file the
        # game plays stays.
        self.drop_levels('', 'empty.txt')
        self.assertEqual(poll(self.error_box, 10),
                         'Cannot play the levels of "empty.txt": the file is empty.')
        self.assertEqual(self.levels_check()['title'], 'Levels check of shopping.txt')
        self.driver.find_element(By.CSS_SELECTOR, '#errorBox button').click()
        # Hidden, the check gives its room back to the picture.
        self.driver.find_element(By.ID, 'hideCheck').click()
        self.assertIsNone(self.levels_check())
        self.assertTrue(poll(lambda: fills_stage(self.driver), 10), self.canvas_size())
        self.assertEqual([error for error in self.console_errors() if 'empty.txt' not in error], [])

    def canvas_size(self):
        return tuple(self.driver.execute_script(
            "const box = document.getElementById('canvas').getBoundingClientRect();"
            'return [box.width, box.height];'))

    def test_the_levels_check_leaves_the_whole_picture_in_view_on_a_phone_and_a_wide_screen(self):
        # The shopping list gives a long check; the picture stays whole, the check scrolls.
        for width, height in [(390, 844), (1400, 900)]:
            with self.subTest(window=(width, height)):
                self.driver.set_window_size(width, height)
                self.open_page()
                self.wait_for_level(self.walls)
                self.drop_levels('Milk\nEggs\nBread\nApples\n', 'shopping.txt')
                self.wait_for_levels_check('shopping.txt')

                def overlap():
                    """What is wrong with the canvas's place, or None when it is whole in view
                    and clear of the check."""
                    return self.driver.execute_script(PICTURE_AND_CHECK_PLACES)

                self.assertTrue(poll(lambda: overlap() is None, 10), overlap())
                # The dropped file is kept for the next visit: the next window opens on the
                # shipped levels without it.
                self.driver.execute_script('localStorage.clear()')

    def test_a_game_error_shows_in_the_box_and_on_the_console_and_the_game_goes_on(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.driver.execute_script("Module.FS.unlink('/zarvok/ARROW.WAV');")
        self.press(Keys.ENTER)
        message = 'Cannot open sound "/zarvok/ARROW.WAV": File not found'
        self.assertEqual(poll(self.error_box, 10), message)
        # The console's log quotes the message, its quotation marks escaped.
        self.assertTrue(any('zarvok: Cannot open sound' in error and 'ARROW.WAV' in error and
                            'File not found' in error for error in self.console_errors()),
                        self.console_errors())
        # The game waits while the box is open; closing it lets the new game go on.
        self.driver.find_element(By.CSS_SELECTOR, '#errorBox button').click()
        self.assertTrue(poll(lambda: self.error_box() is None, 10))
        self.press(Keys.ARROW_UP, Keys.ARROW_UP)
        above = (self.player[0] - 1, self.player[1])
        self.assertTrue(poll(lambda: not cell_is_black(read_picture(self.driver), above), 15),
                        'the game did not go on after the box')

    def remove_levels(self):
        self.driver.execute_script('Module.FS.unlink(arguments[0]);', LEVELS_PATH)

    def levels_failures(self):
        """How often the game has said that its levels file is gone."""
        return sum('zarvok: File not found' in error for error in self.console_errors())

    def wait_for_box(self, failures):
        """Waits for a box that the given count of failures has opened."""
        self.assertTrue(poll(lambda: self.error_box() == 'File not found'
                             and self.levels_failures() >= failures, 30),
                        'no box for failure %d: %s' % (failures, self.console_errors()))
        # The game waits while its box is open: no failure goes without its box.
        self.assertEqual(self.levels_failures(), failures)

    def close_box(self):
        self.driver.find_element(By.CSS_SELECTOR, '#errorBox button').click()

    def sound_line(self):
        picture = read_picture(self.driver)
        left, top, right, bottom = SOUND_LINE
        return [picture.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]

    def test_keys_queued_before_a_box_reach_the_game_after_it_and_each_failure_shows_one_box(self):
        # With the levels file gone, PgUp fails in a box; the keys queued behind it reach the
        # game once the box is closed: S toggles the sound, Enter's new game fails in a box of
        # its own. Closing a box shows the picture again but runs no paint, which would read
        # the levels file and fail once more.
        cases = {
            'PgUp, S': ([('PageUp', 'PageUp'), ('s', 'KeyS')], 1),
            'PgUp, Enter, S': ([('PageUp', 'PageUp'), ('Enter', 'Enter'), ('s', 'KeyS')], 2),
        }
        for name, (keys, boxes) in cases.items():
            with self.subTest(name):
                self.log_entries = []
                self.open_page()
                self.wait_for_level(self.walls)
                sound_off = self.sound_line()
                self.remove_levels()
                self.driver.execute_script(QUEUE_KEYS, keys)
                for failure in range(1, boxes + 1):
                    self.wait_for_box(failure)
                    if failure == 1:
                        # Behind the box: what PgUp drew before its read of the file failed.
                        self.wait_for_text(PANEL_TEXT_X, 60, 'Level: 2', AQUA)
                    # A key typed while the box is open is the box's: this new game never runs.
                    self.driver.execute_script(QUEUE_KEYS, [('Enter', 'Enter')])
                    self.close_box()
                self.assertTrue(poll(lambda: self.sound_line() != sound_off, 10),
                                'the S queued before the box did not reach the game')
                # A second S, pressed now, comes after whatever the last box left to run.
                self.press('s')
                self.assertTrue(poll(lambda: self.sound_line() == sound_off, 10))
                self.assertIsNone(self.error_box())
                self.assertEqual(self.levels_failures(), boxes)
                self.assertFalse(self.driver.find_element(By.ID, 'ended').is_displayed())

    def test_a_loss_of_focus_while_a_box_is_open_counts_only_when_the_page_lacks_it_after(self):
        blur = "window.dispatchEvent(new Event('blur'));"
        # What happens while the box is open, and whether the game then ends.
        cases = {
            'the focus comes back': (blur, False),
            'the focus went to another window': ('document.hasFocus = () => false;' + blur, True),
        }
        for name, (script, ends) in cases.items():
            with self.subTest(name):
                self.open_page()
                self.wait_for_level(self.walls)
                self.remove_levels()
                self.press(Keys.PAGE_UP)
                self.assertEqual(poll(self.error_box, 10), 'File not found')
                self.driver.execute_script(script)
                self.close_box()
                ended = self.driver.find_element(By.ID, 'ended')
                # The game looks at the focus once the box's own focus changes have settled.
                self.assertEqual(bool(poll(ended.is_displayed, 5)), ends)

    def test_an_idle_reset_that_keeps_failing_shows_one_box_per_failure(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.drop_levels(levels_file([WALLED_IN_ENEMY]), 'easy.txt')
        self.wait_for_level([(8, 5), (9, 4), (9, 6)], 'the dropped level')
        self.press(Keys.ENTER, Keys.ARROW_UP, Keys.SPACE)
        self.wait_for_text(PANEL_TEXT_X, 332, 'Victory !', LIME)
        # The countdown after the victory lasts 650 sub-steps; its idle reset finds no file.
        self.remove_levels()
        for failure in range(1, 4):
            self.wait_for_box(failure)
            self.close_box()
        self.assertFalse(self.driver.find_element(By.ID, 'ended').is_displayed())

    def replay_link(self):
        """The link to the last game's replay, while the page offers it."""
        link = self.driver.find_element(By.ID, 'downloadReplay')
        return link if link.is_displayed() else None

    def replay_text(self, url):
        return self.driver.execute_async_script(FETCH_TEXT, url)

    def ended_game_replay(self):
        """The replay the page offers once the game has ended: its URL and its text, checked
        to be whole."""
        link = poll(self.replay_link, 10)
        self.assertIsNotNone(link, 'no replay offered when the game ended')
        self.assertEqual(link.get_attribute('download'), 'zarvok-replay.txt')
        url = link.get_attribute('href')
        self.assertTrue(url.startswith('blob:'), url)
        text = self.replay_text(url)
        self.assertIsNotNone(text, 'the replay cannot be fetched from ' + url)
        lines = text.splitlines()
        self.assertEqual(lines[0], 'zarvok-replay 2')
        events = [line.split() for line in lines if line.startswith('event ')]
        self.assertEqual(lines[-1], 'end %d' % len(events))
        return url, events

    def test_every_ended_game_offers_its_replay_for_download(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.assertIsNone(self.replay_link())
        self.press(Keys.ESCAPE)
        first_url, events = self.ended_game_replay()
        self.assertEqual([event[2] for event in events[:2]], ['create', 'paint'])
        self.assertEqual(events[-1][2:], ['key', '27'], 'the Esc that ended the game')
        # The next game's replay takes the place of the first.
        self.driver.find_element(By.ID, 'playAgain').click()
        self.assertTrue(poll(lambda: self.replay_link() is None, 10))
        self.wait_for_level(self.walls, 'level 1 after Play again')
        self.press(Keys.ENTER, Keys.ESCAPE, Keys.ESCAPE)
        second_url, events = self.ended_game_replay()
        self.assertNotEqual(second_url, first_url)
        self.assertIsNone(self.replay_text(first_url), 'the first replay is still kept')
        keys = [event[3] for event in events if event[2] == 'key']
        self.assertEqual(keys, ['13', '27', '27'])
        # The browser says so when the fetch of the revoked replay fails.
        self.assertEqual([error for error in self.console_errors() if first_url not in error], [])

    def download_replay(self):
        """Clicks "Download replay" once the game has ended: the path of the file the browser
        saved."""
        folder = tempfile.mkdtemp(prefix='zarvok-downloads-')
        self.addCleanup(shutil.rmtree, folder, True)
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': folder})
        link = poll(self.replay_link, 10)
        self.assertIsNotNone(link, 'no replay offered when the game ended')
        link.click()
        # The browser saves into a partial file first and gives it its name once whole.
        self.assertTrue(poll(lambda: os.listdir(folder) == ['zarvok-replay.txt'], 20),
                        os.listdir(folder))
        return os.path.join(folder, 'zarvok-replay.txt')

    def test_a_game_played_on_the_page_verifies_on_the_desktop(self):
        if not DESKTOP_BUILD:
            self.skipTest('no desktop build to verify the replay with (ZARVOK_DESKTOP_BUILD)')
        game = os.path.join(os.path.abspath(DESKTOP_BUILD), 'game')
        self.open_page()
        self.wait_for_level(self.walls)
        # Enter, then up a cell, a shot, a turn to the left and a cell that way, with the enemies
        # driving and the timer beating meanwhile; Esc stops the game, a second Esc ends it.
        self.start_and_move_up()
        self.press(Keys.SPACE, Keys.ARROW_LEFT, Keys.ARROW_LEFT, Keys.ARROW_LEFT)
        row, col = self.player[0] - 1, self.player[1] - 1
        self.assertTrue(poll(lambda: not cell_is_black(read_picture(self.driver), (row, col)), 15),
                        'the tank did not drive left')
        self.press(Keys.ESCAPE, Keys.ESCAPE)
        replay = self.download_replay()
        # The desktop game plays it back among its own pictures and checks it.
        checked = subprocess.run([os.path.join(game, 'zarvok'), '--replay', replay, '--verify'],
                                 cwd=game, capture_output=True, text=True, timeout=120)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        last = checked.stdout.splitlines()[-1] if checked.stdout else ''
        summary = re.fullmatch(r'replay: (\d+) events, picture \S+', last)
        self.assertIsNotNone(summary, last)
        self.assertGreater(int(summary.group(1)), 50, 'the timer beat between the keys')
        self.assertEqual(self.console_errors(), [])

    def test_the_page_losing_the_focus_ends_the_game(self):
        losses = {
            'the window loses the focus': "window.dispatchEvent(new Event('blur'));",
            'the tab is hidden': "Object.defineProperty(document, 'visibilityState', "
                                 "{value: 'hidden'}); document.dispatchEvent("
                                 "new Event('visibilitychange'));",
        }
        for loss, script in losses.items():
            with self.subTest(loss):
                self.open_page()
                self.wait_for_level(self.walls)
                ended = self.driver.find_element(By.ID, 'ended')
                self.assertFalse(ended.is_displayed())
                self.driver.execute_script(script)
                self.assertTrue(poll(ended.is_displayed, 10), 'the game did not end')

    def test_the_picture_scales_by_a_fractional_factor_and_a_click_on_the_exit_strip_ends_the_game(
            self):
        self.driver.set_window_size(1500, 1200)
        self.open_page()
        self.wait_for_level(self.walls)
        canvas = self.driver.find_element(By.ID, 'canvas')
        width, height = self.driver.execute_script(
            'const box = arguments[0].getBoundingClientRect(); return [box.width, box.height];',
            canvas)
        factor = width / pagedriver.PICTURE_WIDTH
        self.assertGreater(factor, 2)
        self.assertNotEqual(factor, int(factor))
        self.assertLess(abs(height - pagedriver.PICTURE_HEIGHT * factor), 1)
        self.assertEqual(canvas.value_of_css_property('image-rendering'), 'pixelated')
        # A point of the exit strip, (470, 223) in the picture, from the canvas's centre.
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int((470 + 0.5) * factor - width / 2),
            int((223 + 0.5) * factor - height / 2)).click().perform()
        ended = self.driver.find_element(By.ID, 'ended')
        self.assertTrue(poll(ended.is_displayed, 10), 'the click did not reach the exit strip')

    def test_the_idle_page_asks_for_no_display_frames(self):
        self.open_page()
        self.wait_for_level(self.walls)
        self.driver.execute_script(
            'window.framesAsked = 0; const ask = window.requestAnimationFrame;'
            'window.requestAnimationFrame = (f) => { ++window.framesAsked; return ask(f); };')

        def frames_asked_within(seconds):
            self.driver.execute_script('window.framesAsked = 0;')
            poll(lambda: False, seconds)
            return self.driver.execute_script('return window.framesAsked')

        # The opening's pacing delays ask for frames until it ends, later on a loaded machine:
        # wait for its end (a second without frames), then the idle page must stay quiet.
        self.assertTrue(poll(lambda: frames_asked_within(1) == 0, 30), 'the opening never ended')
        self.assertEqual(frames_asked_within(3), 0)

    def test_the_whole_download_stays_under_one_megabyte(self):
        # All of the site: the service worker fetches every file of it for playing offline.
        sizes = {name: os.path.getsize(os.path.join(SITE, name)) for name in PAGE_FILES}
        self.assertLess(sum(sizes.values()), 1024 * 1024, sizes)


if __name__ == '__main__':
    unittest.main()
