"""The page's cost in headless Chromium, side by side in one run with a bare canvas page (bare/:
a canvas of the game's size where a square is drawn again at every display frame), and the
game's beat rate. Prints figures and medians; asserts nothing.

    /usr/bin/python3 tests/backends/web/measure_page.py [BUILD_DIR]     (default: build-web)

Each round measures, each in a fresh browser and one after the other so that they share the
machine alike: the bare page animating, the game on the first shipped level with nine enemies,
the bare page still, the game idle after a key. ROUNDS (default 3) and SECONDS (default 10) set
the rounds and each window. Two figures each: every Chromium process together (from /proc) and
the page's main thread (Chromium's TaskDuration), in per cent of one core. The beat rate is the
form's timer events a second over SECONDS, counted in the replay of a game against an enemy
walled in, where nothing explodes to pause the game."""
import os
import statistics
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagedriver  # noqa: E402
import test_page  # noqa: E402

TICKS_PER_SECOND = os.sysconf('SC_CLK_TCK')
BARE_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'bare')


def level_with_nine_enemies():
    with open(os.path.join(test_page.REPO, 'data', 'ZARVOK!.TXT'), encoding='latin-1') as levels:
        lines = levels.read().splitlines()
    level = 1
    while 14 + level * 12 <= len(lines):
        rows = lines[14 + (level - 1) * 12:14 + (level - 1) * 12 + 11]
        if sum(row[:11].count('3') for row in rows) >= 9:
            return level
        level += 1
    raise SystemExit('no level with nine enemies in the shipped levels file')


def chromium_cpu_seconds(profile):
    """User and system time of every process started with this browser profile."""
    total = 0
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open('/proc/%s/cmdline' % pid, 'rb') as cmdline:
                if profile.encode() not in cmdline.read():
                    continue
            with open('/proc/%s/stat' % pid) as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            continue
    return total / TICKS_PER_SECOND


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return next(metric['value'] for metric in metrics if metric['name'] == 'TaskDuration')


class Browser:
    """A fresh headless Chromium, its profile and its page's metrics."""

    def __init__(self):
        self.driver = pagedriver.start_browser()
        self.profile = self.driver.capabilities['chrome']['userDataDir']
        self.driver.execute_cdp_cmd('Performance.enable', {})

    def measure(self, seconds):
        """Per cent of one core: (all Chromium processes, the page's main thread)."""
        task, cpu = task_seconds(self.driver), chromium_cpu_seconds(self.profile)
        wall = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - wall
        return (100 * (chromium_cpu_seconds(self.profile) - cpu) / elapsed,
                100 * (task_seconds(self.driver) - task) / elapsed)

    def quit(self):
        self.driver.quit()


def open_game(browser, server):
    browser.driver.get(server.url())
    walls, _ = test_page.shipped_level_one()
    if not pagedriver.poll(lambda: not test_page.opening_defects(
            pagedriver.read_picture(browser.driver), walls), 30):
        raise SystemExit('the opening did not end')
    time.sleep(3)  # the last frames of the opening, and the reading of the picture, settle


def press(browser, *keys):
    ActionChains(browser.driver).send_keys(*keys).perform()


def shown_canvas_size(server):
    browser = Browser()
    try:
        open_game(browser, server)
        return browser.driver.execute_script(
            "const c = document.getElementById('canvas'); return [c.clientWidth, c.clientHeight];")
    finally:
        browser.quit()


def measure_game(server, seconds, nine_enemies):
    browser = Browser()
    try:
        open_game(browser, server)
        if nine_enemies:
            for _ in range(level_with_nine_enemies() - 1):
                press(browser, Keys.PAGE_UP)
            press(browser, Keys.ENTER)
        else:
            press(browser, Keys.PAGE_UP, Keys.PAGE_DOWN)  # a key, and the page at rest after it
            time.sleep(1)
        return browser.measure(seconds)
    finally:
        browser.quit()


def measure_bare(server, size, seconds, still=False, squares=1):
    browser = Browser()
    try:
        query = '?width=%d&height=%d&squares=%d%s' % (size[0], size[1], squares, '&still' if still else '')
        browser.driver.get(server.url('index.html' + query))
        time.sleep(2)
        return browser.measure(seconds)
    finally:
        browser.quit()


def beat_rate(server, seconds):
    """Timer events a second over the seconds after the game's first beat, from its replay."""
    browser = Browser()
    try:
        open_game(browser, server)
        browser.driver.execute_script(
            test_page.DROP_FILE, test_page.levels_file([test_page.WALLED_IN_ENEMY]), 'walled.txt')
        time.sleep(2)
        press(browser, Keys.ENTER)
        time.sleep(seconds + 2)
        press(browser, Keys.ESCAPE, Keys.ESCAPE)
        link = pagedriver.poll(lambda: browser.driver.find_element('id', 'downloadReplay').get_attribute('href'), 15)
        text = browser.driver.execute_async_script(test_page.FETCH_TEXT, link)
        beats = [int(line.split()[1]) for line in text.splitlines()
                 if line.startswith('event ') and line.split()[2] == 'timer']
        window = [at for at in beats if at - beats[0] < seconds * 1000]
        return len(window) / seconds
    finally:
        browser.quit()


def report(name, figures):
    chromium = [figure[0] for figure in figures]
    page = [figure[1] for figure in figures]
    print('%-34s Chromium %s  median %5.1f %% | main thread %s  median %5.1f %%' % (
        name, ' '.join('%5.1f' % value for value in chromium), statistics.median(chromium),
        ' '.join('%5.1f' % value for value in page), statistics.median(page)))
    return statistics.median(chromium)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(test_page.REPO, 'build-web'))
    site = os.path.join(build, 'site')
    rounds = int(os.environ.get('ROUNDS', 3))
    seconds = float(os.environ.get('SECONDS', 10))
    game_server = pagedriver.StaticServer(site)
    bare_server = pagedriver.StaticServer(BARE_PAGE)
    try:
        size = sum(os.path.getsize(os.path.join(site, name)) for name in os.listdir(site))
        print('whole download (every file of %s): %d bytes' % (site, size))
        canvas = shown_canvas_size(game_server)
        print('the canvas as shown: %d by %d CSS pixels; %d rounds of %g s' % (canvas[0], canvas[1], rounds, seconds))
        figures = {'bare': [], 'nine': [], 'game': [], 'still': [], 'idle': [], 'beats': []}
        for _ in range(rounds):
            figures['bare'].append(measure_bare(bare_server, canvas, seconds))
            figures['nine'].append(measure_bare(bare_server, canvas, seconds, squares=9))
            figures['game'].append(measure_game(game_server, seconds, nine_enemies=True))
            figures['still'].append(measure_bare(bare_server, canvas, seconds, still=True))
            figures['idle'].append(measure_game(game_server, seconds, nine_enemies=False))
            figures['beats'].append(beat_rate(game_server, seconds))
        bare = report('bare canvas page, animating', figures['bare'])
        nine = report('the same, nine squares over the field', figures['nine'])
        game = report('nine-enemy game (level %d)' % level_with_nine_enemies(), figures['game'])
        still = report('bare canvas page, still', figures['still'])
        idle = report('the page idle after a key', figures['idle'])
        print('game / bare canvas page: %.2f (/ nine squares: %.2f); idle - still page: %+.1f %% of one core'
              % (game / bare, game / nine, idle - still))
        print('beats a second: %s  median %.1f' % (
            ' '.join('%.1f' % rate for rate in figures['beats']), statistics.median(figures['beats'])))
    finally:
        game_server.stop()
        bare_server.stop()


if __name__ == '__main__':
    main()
