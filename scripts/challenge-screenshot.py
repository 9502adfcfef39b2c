#!/usr/bin/python3
"""Takes docs/images/challenge-phone.png: the page at a phone's size (390x844, touch) opened on
the challenge of tests/replays/victory-clocked.txt, with its touch controls shown.
    /usr/bin/python3 scripts/challenge-screenshot.py [WEB_BUILD [DESKTOP_BUILD]]
(build-web and build-desktop by default: ./web.sh --build-only and build_desktop_game)."""
import os
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, 'tests', 'backends', 'web'))
import pagedriver  # noqa: E402

web = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, 'build-web'))
game = os.path.join(os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                                    os.path.join(REPO, 'build-desktop')), 'game')
code = subprocess.run([os.path.join(game, 'zarvok'), '--share-run',
                       os.path.join(REPO, 'tests', 'replays', 'victory-clocked.txt')],
                      cwd=game, check=True, capture_output=True, text=True).stdout.strip()
server = pagedriver.StaticServer(os.path.join(web, 'site'))
driver = pagedriver.start_browser()
try:
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': 390, 'height': 844, 'deviceScaleFactor': 1, 'mobile': True})
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    driver.get(server.url('#run=' + code))
    shown = 'return !document.getElementById("challenge").hidden && document.body.classList.contains("touch");'
    for kind in ('touchStart', 'touchEnd'):
        pagedriver.poll(lambda: driver.execute_script('return Boolean(Module.calledRun);'), 30)
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [{'x': 195, 'y': 5, 'id': 0}] if kind == 'touchStart' else []})
    if not pagedriver.poll(lambda: driver.execute_script(shown), 30):
        sys.exit('the challenge is not shown')
    # The opening has played when the panel's level line is drawn.
    pagedriver.poll(lambda: driver.execute_script(
        'return document.getElementById("spokenLevel").textContent !== "";'), 30)
    out = os.path.join(REPO, 'docs', 'images', 'challenge-phone.png')
    os.makedirs(os.path.dirname(out), exist_ok=True)
    driver.save_screenshot(out)
    print(out)
finally:
    driver.quit()
    server.stop()
