"""The level editor in the page, in a real headless Chromium: "Edit levels" opens it on the levels
file the game plays; a click or a tap paints a cell and a drag every cell it crosses, F5 play-tests the level in the real game and comes
back, Ctrl+S keeps the file in the browser and offers it as a download, and the game then plays
it, again after a reload, until the player goes back to the shipped levels. The first save of each
editing session keeps the levels as the session found them, offered as FILE.bak. Leaving with
changes not saved asks first, in the editor and in the browser.

Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web /usr/bin/python3 -m
unittest discover -s tests/backends/web -p 'test_*.py'"""
import json
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import pagedriver
import test_page
from pagedriver import poll, read_picture, text_defects

# The editor's panel: where its command rows start, and the grey their hints are drawn in.
EDITOR_PANEL_X = 466
EDITOR_COMMANDS_Y = 256
GRAY = 0x808080

# The window's captions as document.title gives them (spaces run together).
GAME_TITLE = 'Zarvok! Vastel'
EDITOR_TITLE = 'Zarvok! level editor - ZARVOK!.TXT'
LIME = 0x00FF00
# The editor's message line under the field: its place, size and colour.
MESSAGE_X, MESSAGE_Y, MESSAGE_POINTS = 10, 458, 10
# The shipped file's level 1 starts on this line (counted from 0).
LEVEL_ONE_LINE = 14
PAINTED = (5, 5)  # an empty cell of the shipped level 1

# Whether a page about to be left would ask first (the browser asks when a beforeunload
# listener cancels the event).
WOULD_ASK_BEFORE_LEAVING = """
const leaving = new Event('beforeunload', {cancelable: true});
window.dispatchEvent(leaving);
return leaving.defaultPrevented;
"""

STORE_KEY = 'zarvok.levels'
ORIGINAL_KEY = 'zarvok.levels.bak'
SAVED_MESSAGE = 'Saved in this browser: the game plays it. Download levels keeps a copy.'


def wall_at(lines, cell):
    """Whether level 1 of a levels file's lines has a wall on cell."""
    return lines[LEVEL_ONE_LINE + cell[0]][cell[1]] == '1'


class EditorPage(test_page.SiteBrowserTest):
    """The editor's page in a fresh browser: its controls, and reading what the editor says."""
    # ---- The page ----
    def open_page(self, walls=None):
        self.driver.get(self.server.url())
        self.wait_for_game_level(walls or self.walls)

    def wait_for_game_level(self, walls, what='level 1 in the game'):
        found = poll(lambda: self.title() == GAME_TITLE and not test_page.opening_defects(
            read_picture(self.driver), walls), 30)
        self.assertTrue(found, '%s: title %r, %s' % (what, self.title(), test_page.opening_defects(
            read_picture(self.driver), walls)))

    def title(self):
        return self.driver.execute_script('return document.title')

    def wait_for_title(self, title, what):
        self.assertTrue(poll(lambda: self.title() == title, 20),
                        '%s: the title is %r' % (what, self.title()))

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def press(self, *keys):
        for key in keys:
            ActionChains(self.driver).send_keys(key).perform()

    def press_with_ctrl(self, key):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(
            Keys.CONTROL).perform()

    def browser_log(self):
        self.log_entries.extend(self.driver.get_log('browser'))
        return self.log_entries

    def console(self, level):
        return [entry['message'] for entry in self.browser_log() if entry['level'] == level]

    def would_ask_before_leaving(self):
        return self.driver.execute_script(WOULD_ASK_BEFORE_LEAVING)

    # ---- The editor ----
    def open_editor(self):
        self.element('editLevels').click()
        self.wait_for_title(EDITOR_TITLE, 'after Edit levels')
        self.assertFalse(self.element('editLevels').is_displayed(),
                         'Edit levels is offered while the editor is open')

    def click_cell(self, cell):
        """A click on the centre of a field cell, on the canvas as it is shown."""
        canvas = self.element('canvas')
        scale = canvas.size['width'] / self.driver.execute_script('return canvas.width')
        x, y = test_page.cell_origin(cell)
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int((x + 20) * scale - canvas.size['width'] / 2),
            int((y + 20) * scale - canvas.size['height'] / 2)).click().perform()

    def wait_for_message(self, message):
        defects = lambda: text_defects(self.driver, read_picture(self.driver), MESSAGE_X,
                                       MESSAGE_Y, message, MESSAGE_POINTS, LIME)
        self.assertTrue(poll(lambda: not defects(), 20),
                        'the editor says "%s": %s' % (message, defects()[:3]))

    def offered_levels(self):
        """The levels file the page offers as a download: its name and its lines."""
        link = poll(lambda: self.element('downloadLevels') if self.element(
            'downloadLevels').is_displayed() else None, 10)
        self.assertIsNotNone(link, 'no levels file offered')
        text = self.driver.execute_async_script(test_page.FETCH_TEXT, link.get_attribute('href'))
        self.assertIsNotNone(text, 'the offered levels file cannot be fetched')
        return link.get_attribute('download'), text.splitlines()

    def stored_levels(self, key):
        """The levels file the browser keeps under key: its name and its lines, or None."""
        text = self.driver.execute_script('return localStorage.getItem(arguments[0])', key)
        if text is None:
            return None
        kept = json.loads(text)
        return kept['name'], kept['data'].splitlines()

    def paint_and_save(self, cell):
        """Paints a wall on an empty cell of level 1 and saves; returns once the browser keeps
        the file with it."""
        self.click_cell(cell)
        self.assertTrue(poll(lambda: test_page.cell_is_black(read_picture(self.driver), cell)
                             is False, 10), 'no wall painted on %s' % (cell,))
        self.press_with_ctrl('s')
        self.wait_for_message(SAVED_MESSAGE)
        self.assertTrue(poll(lambda: wall_at(self.stored_levels(STORE_KEY)[1], cell), 10),
                        'the kept file has no wall on %s' % (cell,))

    def offered_original(self):
        """The levels file the page offers as the one before the last editing: its name and
        its lines."""
        link = self.element('downloadOriginalLevels')
        self.assertTrue(poll(link.is_displayed, 10), 'no levels from before editing offered')
        text = self.driver.execute_async_script(test_page.FETCH_TEXT, link.get_attribute('href'))
        self.assertIsNotNone(text, 'the levels from before editing cannot be fetched')
        return link.get_attribute('download'), text.splitlines()

    # ---- Touch ----
    def touch_tap(self, x, y):
        for kind, points in (('touchStart', [{'x': x, 'y': y, 'id': 0}]), ('touchEnd', [])):
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                        {'type': kind, 'touchPoints': points})

    def tap_element(self, element):
        self.touch_tap(*self.driver.execute_script(
            'const box = arguments[0].getBoundingClientRect();'
            'return [box.left + box.width / 2, box.top + box.height / 2];', element))

    def tap_picture(self, x, y):
        """A tap on a point of the picture, on the canvas as it is shown."""
        left, top, scale = self.driver.execute_script(
            'const box = canvas.getBoundingClientRect();'
            'return [box.left, box.top, box.width / canvas.width];')
        self.touch_tap(left + x * scale, top + y * scale)

    def control(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, 'button[aria-label="%s"]' % name)


class EditorPageTest(EditorPage):
    def test_the_first_save_of_each_editing_session_keeps_the_levels_it_found(self):
        first, second, third = PAINTED, (2, 2), (2, 4)  # empty cells of the shipped level 1
        self.open_page()
        self.assertFalse(self.element('downloadOriginalLevels').is_displayed())
        self.open_editor()
        self.paint_and_save(first)
        self.paint_and_save(second)
        name, shipped = self.stored_levels(ORIGINAL_KEY)
        self.assertEqual(name, 'ZARVOK!.TXT')
        self.assertEqual([wall_at(shipped, cell) for cell in (first, second)], [False, False],
                         'the second save replaced the levels the editor found')
        self.assertEqual(self.offered_original(), ('ZARVOK!.TXT.bak', shipped))

        # A new session: its first save keeps the file as the last one left it.
        self.press(Keys.ESCAPE)
        self.wait_for_game_level(self.walls + [first, second], 'the game after the editor')
        self.open_editor()
        self.paint_and_save(third)
        _, edited = self.stored_levels(ORIGINAL_KEY)
        self.assertEqual([wall_at(edited, cell) for cell in (first, second, third)],
                         [True, True, False])
        self.assertEqual(self.offered_original(), ('ZARVOK!.TXT.bak', edited))

        # Offered after a reload, and kept when the player goes back to the shipped levels.
        self.press(Keys.ESCAPE)
        self.wait_for_game_level(self.walls + [first, second, third], 'the game after the editor')
        self.driver.refresh()
        self.wait_for_game_level(self.walls + [first, second, third], 'the game after a reload')
        self.assertEqual(self.offered_original(), ('ZARVOK!.TXT.bak', edited))
        self.element('shippedLevels').click()
        self.wait_for_game_level(self.walls, 'the shipped level 1')
        self.assertEqual(self.stored_levels(ORIGINAL_KEY), ('ZARVOK!.TXT', edited))
        self.assertEqual(self.console('SEVERE'), [])

    def test_a_painted_wall_is_play_tested_saved_kept_after_a_reload_and_given_back(self):
        self.open_page()
        self.open_editor()
        self.click_cell(PAINTED)
        self.assertTrue(poll(lambda: test_page.cell_is_black(read_picture(self.driver), PAINTED)
                             is False, 10), 'no wall painted where the click was')
        self.assertTrue(self.would_ask_before_leaving(), 'a change not saved is left unasked')

        # F5 is the editor's play-test in the page, not the browser's reload.
        self.press(Keys.F5)
        self.wait_for_game_level(self.walls + [PAINTED], 'the play-test')
        # The play-test's game starts by itself after its opening: the tank drives.
        above = (self.player[0] - 1, self.player[1])
        moved = lambda: not test_page.cell_is_black(read_picture(self.driver), above)
        self.assertTrue(poll(lambda: self.press(Keys.ARROW_UP) or moved(), 20),
                        'the tank did not drive in the play-test')
        self.press(Keys.ESCAPE)
        self.wait_for_title(EDITOR_TITLE, 'after the play-test')
        self.wait_for_message('Play-test of level 1 stopped.')

        self.press_with_ctrl('s')
        self.wait_for_message(SAVED_MESSAGE)
        name, lines = self.offered_levels()
        self.assertEqual(name, 'ZARVOK!.TXT')
        self.assertEqual(lines[LEVEL_ONE_LINE + PAINTED[0]][PAINTED[1]], '1')
        self.assertFalse(self.would_ask_before_leaving(), 'asks after the changes were saved')

        # Leaving the editor, the game plays the saved file; after a reload too.
        self.press(Keys.ESCAPE)
        self.wait_for_game_level(self.walls + [PAINTED], 'the game after the editor')
        self.assertTrue(self.element('editLevels').is_displayed())
        self.driver.refresh()
        self.wait_for_game_level(self.walls + [PAINTED], 'the game after a reload')
        self.assertIn('kept from your last visit', self.element('levelsName').text)

        # The shipped levels again, now and after the next reload.
        self.element('shippedLevels').click()
        self.wait_for_game_level(self.walls, 'the shipped level 1')
        self.assertTrue(test_page.cell_is_black(read_picture(self.driver), PAINTED))
        self.assertFalse(self.element('downloadLevels').is_displayed())
        self.driver.refresh()
        self.wait_for_game_level(self.walls, 'the shipped level 1 after a reload')
        self.assertTrue(test_page.cell_is_black(read_picture(self.driver), PAINTED))
        self.assertEqual(self.element('levelsName').text, 'ZARVOK!.TXT')
        self.assertEqual(self.console('SEVERE'), [])

    def test_leaving_with_changes_not_saved_asks_and_no_other_file_is_taken_meanwhile(self):
        self.open_page()
        self.open_editor()
        self.click_cell(PAINTED)
        # A levels file dropped while the editor is open would be lost under its save.
        self.driver.execute_script(test_page.DROP_FILE, test_page.levels_file(
            [['00000000000'] * 10 + ['00000200000']]), 'other.txt')
        self.assertTrue(poll(lambda: self.element('errorBox').get_attribute('open') is not None,
                             10), 'no box for a file dropped while editing')
        self.assertIn('the level editor is open', self.element('errorMessage').text)
        self.element('errorBox').find_element(By.TAG_NAME, 'button').click()

        self.press(Keys.ESCAPE)
        self.wait_for_message('Not saved: Esc again leaves without saving, Ctrl+S saves.')
        self.assertEqual(self.title(), EDITOR_TITLE)
        self.press(Keys.ESCAPE)
        # Left without saving: the game plays the file as it was.
        self.wait_for_game_level(self.walls, 'the game after leaving unsaved')
        self.assertTrue(test_page.cell_is_black(read_picture(self.driver), PAINTED))
        self.assertFalse(self.would_ask_before_leaving())
        self.assertFalse(self.element('downloadLevels').is_displayed())

    def test_a_touch_only_author_paints_saves_and_leaves_on_a_phone(self):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 390, 'height': 844, 'deviceScaleFactor': 1, 'mobile': True})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': True, 'maxTouchPoints': 5})
        self.open_page()
        self.tap_element(self.element('editLevels'))
        self.wait_for_title(EDITOR_TITLE, 'after a tap on Edit levels')
        # The controls say what they do in the editor; the sound has nothing to do there.
        for name in ('Next cell', 'Paint', 'Leave', 'Next level', 'Previous level'):
            self.assertTrue(self.control(name).is_displayed(), name)
        self.assertFalse(self.control('Sound').is_displayed())
        # The panel's command rows say to tap them, not which keys to press.
        self.assertTrue(poll(lambda: not text_defects(
            self.driver, read_picture(self.driver), EDITOR_PANEL_X, EDITOR_COMMANDS_Y, 'Tap', 10,
            GRAY), 10), 'the first command row does not say Tap')

        left, top = test_page.cell_origin(PAINTED)
        self.tap_picture(left + 20, top + 20)
        self.assertTrue(poll(lambda: not test_page.cell_is_black(read_picture(self.driver),
                                                                 PAINTED), 10),
                        'no wall painted where the tap was')
        self.tap_picture(530, 281)  # the panel's Save line
        self.wait_for_message(SAVED_MESSAGE)
        self.tap_element(self.control('Leave'))
        self.wait_for_game_level(self.walls + [PAINTED], 'the game after the editor')
        for name in ('Fire', 'Start', 'Stop', 'Sound'):
            self.assertTrue(self.control(name).is_displayed(), name)
        self.assertEqual(self.console('SEVERE'), [])

    def painted_cells(self, cells):
        """The cells of cells that show a wall (the cursor's outline aside)."""
        picture = read_picture(self.driver)
        centre = lambda cell: [coordinate + 20 for coordinate in test_page.cell_origin(cell)]
        return [cell for cell in cells if picture.pixel(*centre(cell)) == test_page.OLIVE]

    def test_a_drag_with_the_mouse_or_a_finger_paints_every_cell_it_crosses(self):
        row = [(2, col) for col in range(2, 9)]  # empty cells of the shipped level 1
        column = [(r, 9) for r in range(2, 9)]
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': True, 'maxTouchPoints': 5})
        self.open_page()
        self.open_editor()
        left, top, scale = self.driver.execute_script(
            'const box = canvas.getBoundingClientRect();'
            'return [box.left, box.top, box.width / canvas.width];')

        def on_screen(cell):
            x, y = test_page.cell_origin(cell)
            return left + (x + 20) * scale, top + (y + 20) * scale

        # The mouse: pressed on the first cell, moved to the last in one go, let go.
        first, last = on_screen(row[0]), on_screen(row[-1])
        self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': 'mousePressed', 'x': first[0], 'y': first[1], 'button': 'left',
            'buttons': 1, 'clickCount': 1})
        self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': 'mouseMoved', 'x': last[0], 'y': last[1], 'button': 'left', 'buttons': 1})
        self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': 'mouseReleased', 'x': last[0], 'y': last[1], 'button': 'left',
            'buttons': 0, 'clickCount': 1})
        self.assertTrue(poll(lambda: self.painted_cells(row) == row, 10),
                        'painted of the dragged row: %s' % self.painted_cells(row))

        # A finger, in small steps.
        points = [on_screen(cell) for cell in column]
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': 'touchStart', 'touchPoints': [{'x': points[0][0], 'y': points[0][1]}]})
        for x, y in points[1:]:
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
                'type': 'touchMove', 'touchPoints': [{'x': x, 'y': y}]})
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd',
                                                                 'touchPoints': []})
        self.assertTrue(poll(lambda: self.painted_cells(column) == column, 10),
                        'painted of the dragged column: %s' % self.painted_cells(column))

        # Each stroke is one step back.
        self.press_with_ctrl('z')
        self.assertTrue(poll(lambda: self.painted_cells(column) == [], 10))
        self.assertEqual(self.painted_cells(row), row)
        self.press_with_ctrl('z')
        self.assertTrue(poll(lambda: self.painted_cells(row) == [], 10))

    def test_a_damaged_kept_levels_file_is_forgotten_and_the_shipped_one_plays(self):
        self.open_page()
        for damaged in ['{"version": 1, "name": "mine.txt"', '{"version": 1, "name": "mine.txt", '
                        '"data": ""}', '{"version": 2, "name": "x", "data": "0"}']:
            with self.subTest(damaged=damaged):
                for key in (STORE_KEY, ORIGINAL_KEY):
                    self.driver.execute_script('localStorage.setItem(arguments[0], arguments[1])',
                                               key, damaged)
                self.driver.refresh()
                self.wait_for_game_level(self.walls, 'the shipped level 1')
                self.assertEqual(self.element('levelsName').text, 'ZARVOK!.TXT')
                self.assertFalse(self.element('downloadOriginalLevels').is_displayed())
                for key in (STORE_KEY, ORIGINAL_KEY):
                    self.assertIsNone(self.stored_levels(key), key)
                warnings = self.console('WARNING')
                for warning in ('the levels file kept in this browser is damaged',
                                'the levels file kept in this browser from before editing is '
                                'damaged'):
                    self.assertTrue(any(warning in message for message in warnings), warning)


if __name__ == '__main__':
    unittest.main()
