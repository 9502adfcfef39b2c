"""CPU of the game's page in headless Chromium: idle after the opening, and during a game on the
first shipped level with nine enemies. Prints figures; asserts nothing.

    /usr/bin/python3 tests/backends/web/measure_cpu.py [BUILD_DIR]     (default: build-web)

IDLE_SECONDS and GAME_SECONDS (default 10 each) set the measurement windows. Two figures each:
the page's main thread (Chromium's TaskDuration) and every Chromium process together (from
/proc), in per cent of one core."""
import os
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagedriver  # noqa: E402
import test_page  # noqa: E402

TICKS_PER_SECOND = os.sysconf('SC_CLK_TCK')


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


def measure(driver, profile, seconds):
    """Per cent of one core: (page main thread, all Chromium processes)."""
    task, cpu, wall = task_seconds(driver), chromium_cpu_seconds(profile), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - wall
    return (100 * (task_seconds(driver) - task) / elapsed,
            100 * (chromium_cpu_seconds(profile) - cpu) / elapsed)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(test_page.REPO, 'build-web'))
    idle_seconds = float(os.environ.get('IDLE_SECONDS', 10))
    game_seconds = float(os.environ.get('GAME_SECONDS', 10))
    server = pagedriver.StaticServer(build)
    driver = pagedriver.start_browser()
    profile = next(arg for arg in driver.capabilities['chrome']['userDataDir'].split() if arg)
    try:
        driver.execute_cdp_cmd('Performance.enable', {})
        driver.get(server.url())
        walls, _ = test_page.shipped_level_one()
        if not pagedriver.poll(lambda: not test_page.opening_defects(pagedriver.read_picture(driver), walls), 30):
            raise SystemExit('the opening did not end')
        time.sleep(3)  # the last frames of the opening, and the reading of the picture, settle
        size = sum(os.path.getsize(os.path.join(build, name)) for name in test_page.PAGE_FILES)
        print('download (html, js, wasm, data, icon): %d bytes' % size)
        page, processes = measure(driver, profile, idle_seconds)
        print('idle after the opening: page %.2f %%, Chromium %.2f %% of one core' % (page, processes))
        level = level_with_nine_enemies()
        for _ in range(level - 1):
            ActionChains(driver).send_keys(Keys.PAGE_UP).perform()
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        page, processes = measure(driver, profile, game_seconds)
        print('game on level %d, nine enemies: page %.2f %%, Chromium %.2f %% of one core'
              % (level, page, processes))
    finally:
        driver.quit()
        server.stop()


if __name__ == '__main__':
    main()
