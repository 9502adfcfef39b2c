"""Shared levels on the page, in a real headless Chromium: opened at #level=CODE the page plays the
code's level at once, its walls where the code puts them, and a change of the '#' part opens the
new link; a damaged link says so in the game reader's words and the page plays its own levels;
the field in the footer plays a pasted code, also with touch only at phone size; and in the
editor Ctrl+C copies the level's link and a paste adds a code's level.

The codes come from the desktop game's --share (ZARVOK_DESKTOP_BUILD; skipped without it).
Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web
ZARVOK_DESKTOP_BUILD=build-desktop /usr/bin/python3 -m unittest discover -s tests/backends/web
-p 'test_*.py'"""
import os
import subprocess
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import test_editor
import test_page
from pagedriver import poll, read_picture

# A level of three walls around the player's column; its walls as (row, column).
SHARED_LEVEL = test_page.WALLED_IN_ENEMY
SHARED_WALLS = [(8, 5), (9, 4), (9, 6)]
# A second level: walls in the four corners' neighbours.
OTHER_LEVEL = ['00000000000', '01000000010'] + ['00000000000'] * 7 + ['01000000010', '00000200000']
OTHER_WALLS = [(1, 1), (1, 9), (9, 1), (9, 9)]

# Puts what the page's paste event would carry: clipboardData, as Chromium makes it.
PASTE = """
const data = new DataTransfer();
data.setData('text/plain', arguments[0]);
document.getElementById('canvas').dispatchEvent(
    new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
"""


def share_code(rows):
    """The desktop game's code for a levels file of one level."""
    desktop = os.environ.get('ZARVOK_DESKTOP_BUILD')
    if not desktop:
        raise unittest.SkipTest('no desktop build to make codes with (ZARVOK_DESKTOP_BUILD)')
    folder = tempfile.mkdtemp(prefix='zarvok-share-')
    with open(os.path.join(folder, 'shared.txt'), 'w', encoding='latin-1') as levels:
        levels.write(test_page.levels_file([rows]))
    game = os.path.join(os.path.abspath(desktop), 'game', 'zarvok')
    shared = subprocess.run([game, '--share', 'shared.txt'], cwd=folder, capture_output=True,
                            text=True, timeout=60)
    if shared.returncode != 0:
        raise AssertionError(shared.stderr)
    code = shared.stdout.strip()
    return code[code.find('#level=') + len('#level='):] if '#level=' in code else code


def damaged(code):
    at = len(code) // 2
    return code[:at] + ('B' if code[at] == 'A' else 'A') + code[at + 1:]


class LinkPage(test_editor.EditorPage):
    def open_at(self, hash_part):
        self.driver.get(self.server.url() + hash_part)

    def level_shows(self, walls, what):
        self.wait_for_game_level(walls, what)

    def give_field(self, text, submit=Keys.ENTER):
        field = self.element('codeField')
        field.send_keys(text)
        if submit is None:
            self.element('codeForm').find_element(By.TAG_NAME, 'button').click()
        else:
            field.send_keys(submit)

    def box_text(self):
        box = self.element('errorBox')
        return self.element('errorMessage').text if box.get_attribute('open') is not None else None


class LinkPageTest(LinkPage):
    def test_a_link_plays_its_level_at_once_and_a_new_hash_opens_the_new_link(self):
        self.open_at('#sound=off&level=' + share_code(SHARED_LEVEL))
        self.level_shows(SHARED_WALLS, 'the shared level')
        self.assertEqual(self.element('levelsName').text, 'shared levels')
        self.assertFalse(self.element('levelsCheck').get_attribute('hidden'))
        self.driver.execute_script('location.hash = arguments[0];',
                                   '#level=' + share_code(OTHER_LEVEL))
        self.level_shows(OTHER_WALLS, 'the link of the changed hash')
        self.assertEqual(self.console('SEVERE'), [])

    def test_a_damaged_link_says_why_and_the_page_plays_its_own_levels(self):
        self.open_at('#level=' + damaged(share_code(SHARED_LEVEL)))
        self.assertTrue(poll(lambda: self.box_text() is not None, 20), 'no box')
        self.assertEqual(self.box_text(), 'This shared link is damaged: This code is damaged or '
                         'cut short: its check does not match. The page plays its own levels.')
        self.element('errorBox').find_element(By.TAG_NAME, 'button').click()
        self.level_shows(self.walls, 'the shipped level 1')

    def test_the_field_plays_a_pasted_link_and_refuses_a_damaged_code_in_words(self):
        self.open_page()
        self.give_field('https://example.org/zarvok/#level=' + share_code(SHARED_LEVEL))
        self.level_shows(SHARED_WALLS, 'the level given to the field')
        self.give_field('hello', submit=None)
        self.assertTrue(poll(lambda: self.box_text() is not None, 20), 'no box')
        self.assertEqual(self.box_text(), 'Cannot play this code. This is not a Zarvok! code.')

    def test_the_editor_copies_the_levels_link_and_a_paste_adds_a_codes_level(self):
        origin = self.server.url()[:self.server.url().index('/', len('http://'))]
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': origin, 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.open_page()
        self.open_editor()
        test_editor.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('c').key_up(Keys.CONTROL).perform()
        self.wait_for_message('Level 1 link copied.')
        copied = self.driver.execute_async_script(
            'navigator.clipboard.readText().then(arguments[0], (e) => arguments[0]("" + e));')
        self.assertTrue(copied.startswith(self.server.url() + '#level=ZL1'), copied)
        self.driver.execute_script(PASTE, '  ' + share_code(OTHER_LEVEL) + '\n')
        # After the shipped file's twelve levels.
        self.wait_for_message('Level 13 pasted from the code.')
        shown = read_picture(self.driver)
        # The editor draws a wall olive inside its cell's grid line.
        unpainted = [cell for cell in OTHER_WALLS if shown.pixel(
            test_page.cell_origin(cell)[0] + test_page.CELL // 2,
            test_page.cell_origin(cell)[1] + test_page.CELL // 2) != test_page.OLIVE]
        self.assertEqual(unpainted, [], 'the pasted level is not shown')
        self.driver.execute_script(PASTE, damaged(share_code(OTHER_LEVEL)))
        self.wait_for_message('Nothing pasted. This code is damaged or cut short: its check does '
                              'not match.')


class PhoneLinkTest(LinkPage):
    """The field at phone size with touch only: a tap on its button plays the code typed in."""
    def test_a_tap_on_the_fields_button_plays_the_code_at_phone_size(self):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 390, 'height': 844, 'deviceScaleFactor': 1, 'mobile': True})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': True, 'maxTouchPoints': 5})
        self.open_page()
        field = self.element('codeField')
        self.assertTrue(field.is_displayed(), 'the field is not shown at phone size')
        field.send_keys(share_code(SHARED_LEVEL))
        self.tap_element(self.element('codeForm').find_element(By.TAG_NAME, 'button'))
        self.level_shows(SHARED_WALLS, 'the level of the tapped field')
        self.assertEqual(self.console('SEVERE'), [])


if __name__ == '__main__':
    unittest.main()
