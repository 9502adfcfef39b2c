"""The folder a host serves, build-web/site/, in a real headless Chromium: it holds the page's
files alone, the page is an installable web app whose service worker lets it play offline and
takes each new build, and a page that cannot start says why on the page itself.

Run with Debian's python3 (python3-selenium): ZARVOK_WEB_BUILD=build-web /usr/bin/python3 -m
unittest discover -s tests/backends/web -p 'test_*.py'"""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request

from selenium.webdriver.common.by import By

import pagedriver
from pagedriver import poll, read_picture
from test_page import (PAGE_FILES, REPO, SITE, opening_defects, shipped_level_one,
                       skip_without_site)

MAKE_SITE = os.path.join(REPO, 'backends', 'web', 'MakeSite.cmake')
SW_TEMPLATE = os.path.join(REPO, 'backends', 'web', 'sw.js')

# The service worker's state as the page sees it: whether a worker controls the page, and the
# names of the caches of the page's origin.
WORKER_STATE = """
const done = arguments[arguments.length - 1];
caches.keys().then((names) => done({controlled: navigator.serviceWorker.controller !== null,
                                    caches: names}));
"""

# The manifest the page links to, and for each of its icons what the server answers.
MANIFEST_AND_ICONS = """
const done = arguments[arguments.length - 1];
(async () => {
  const href = document.querySelector('link[rel=manifest]').href;
  const manifest = await (await fetch(href)).json();
  const icons = [];
  for (const icon of manifest.icons) {
    const answer = await fetch(new URL(icon.src, href));
    const bytes = new Uint8Array(await answer.arrayBuffer());
    const picture = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    icons.push({sizes: icon.sizes, type: answer.headers.get('Content-Type'), status: answer.status,
                signature: Array.from(bytes.slice(0, 8)), width: picture.width,
                height: picture.height});
  }
  return {manifest, icons, pageUrl: location.href, manifestUrl: href};
})().then(done, (error) => done({error: String(error)}));
"""

PNG_SIGNATURE = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]


def make_site(site, files):
    """Runs the build's site step: the files (full paths) into site, with its service worker."""
    subprocess.run(['cmake', '-DSITE=' + site, '-DSW_TEMPLATE=' + SW_TEMPLATE,
                    '-DFILES=' + '|'.join(files), '-P', MAKE_SITE], check=True,
                   stdout=subprocess.DEVNULL)


def worker_version(site):
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as worker:
        return re.search(r"const Version = '([0-9a-f]+)';", worker.read()).group(1)


def http_status(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def png_size(path):
    with open(path, 'rb') as png:
        head = png.read(24)
    assert list(head[:8]) == PNG_SIGNATURE and head[12:16] == b'IHDR', path
    return struct.unpack('>II', head[16:24])


class SiteFolderTest(unittest.TestCase):
    """The folder the build made, and what a server of it answers."""

    @classmethod
    def setUpClass(cls):
        skip_without_site()

    def test_the_site_holds_the_page_files_alone_and_its_server_serves_nothing_of_the_build(self):
        self.assertEqual(sorted(os.listdir(SITE)), sorted(PAGE_FILES))
        self.assertEqual(png_size(os.path.join(SITE, 'icon-192.png')), (192, 192))
        self.assertEqual(png_size(os.path.join(SITE, 'icon-512.png')), (512, 512))
        server = pagedriver.StaticServer(SITE)
        self.addCleanup(server.stop)
        self.assertEqual(http_status(server.url('index.wasm')), 200)
        for path in ['CMakeCache.txt', 'Makefile', 'CMakeFiles/', 'libzarvok_game.a', 'game/',
                     'site/index.html', '../CMakeCache.txt']:
            with self.subTest(path=path):
                self.assertEqual(http_status(server.url(path)), 404)


class SiteStepTest(unittest.TestCase):
    """The build step that makes the folder, on files of its own."""

    def test_the_site_step_versions_the_worker_by_the_files_and_removes_what_is_not_the_page(self):
        work = tempfile.mkdtemp(prefix='zarvok-site-step-')
        self.addCleanup(shutil.rmtree, work, True)
        site = os.path.join(work, 'site')
        files = []
        for name, text in [('index.html', 'page one'), ('index.data', 'data')]:
            files.append(os.path.join(work, name))
            with open(files[-1], 'w', encoding='utf-8') as source:
                source.write(text)
        make_site(site, files)
        first = worker_version(site)
        self.assertRegex(first, '^[0-9a-f]{16}$')
        with open(os.path.join(site, 'sw.js'), encoding='utf-8') as worker:
            self.assertIn("const Files = ['index.html', 'index.data'];", worker.read())

        # The same files again: the same version, and a stray file and folder are gone.
        with open(os.path.join(site, 'CMakeCache.txt'), 'w', encoding='utf-8') as stray:
            stray.write('stray')
        os.makedirs(os.path.join(site, 'CMakeFiles'))
        make_site(site, files)
        self.assertEqual(worker_version(site), first)
        self.assertEqual(sorted(os.listdir(site)), ['index.data', 'index.html', 'sw.js'])

        # One file changed: a new version, and the new file served.
        with open(files[0], 'w', encoding='utf-8') as source:
            source.write('page two')
        make_site(site, files)
        self.assertNotEqual(worker_version(site), first)
        with open(os.path.join(site, 'index.html'), encoding='utf-8') as page:
            self.assertEqual(page.read(), 'page two')


class SitePageTest(unittest.TestCase):
    """The site in the browser: installable, offline, new builds, and the page's load errors."""

    @classmethod
    def setUpClass(cls):
        skip_without_site()

    def setUp(self):
        self.driver = pagedriver.start_browser()
        self.addCleanup(self.driver.quit)
        self.walls, _ = shipped_level_one()

    def serve(self, folder):
        server = pagedriver.StaticServer(folder)
        self.addCleanup(server.stop)
        return server

    def copy_of_site(self, leave_out=()):
        folder = tempfile.mkdtemp(prefix='zarvok-site-')
        self.addCleanup(shutil.rmtree, folder, True)
        for name in PAGE_FILES:
            if name not in leave_out:
                shutil.copy(os.path.join(SITE, name), folder)
        return folder

    def wait_for_level(self, what):
        found = poll(lambda: not opening_defects(read_picture(self.driver), self.walls), 30)
        self.assertTrue(found, '%s: %s' % (what, opening_defects(read_picture(self.driver),
                                                                  self.walls)))

    def worker_state(self):
        return self.driver.execute_async_script(WORKER_STATE)

    def wait_for_worker(self, cache_other_than=None):
        """Waits until a worker controls the page and its build's cache is the only one."""
        def ready():
            state = self.worker_state()
            return (state['controlled'] and len(state['caches']) == 1
                    and state['caches'][0] != cache_other_than)

        self.assertTrue(poll(ready, 30), self.worker_state())
        return self.worker_state()['caches'][0]

    def load_problem(self):
        problem = self.driver.find_element(By.ID, 'loadProblem')
        return problem.text if problem.is_displayed() else None

    def test_the_page_is_an_installable_app_with_icons_of_192_and_512_pixels(self):
        server = self.serve(SITE)
        self.driver.get(server.url())
        self.wait_for_level('level 1')
        found = self.driver.execute_async_script(MANIFEST_AND_ICONS)
        self.assertNotIn('error', found)
        manifest = found['manifest']
        self.assertEqual((manifest['name'], manifest['short_name']), ('Zarvok!', 'Zarvok'))
        self.assertEqual((manifest['display'], manifest['orientation']), ('standalone', 'landscape'))
        self.assertEqual((manifest['theme_color'], manifest['background_color']),
                         ('#000000', '#000000'))
        self.assertEqual(found['icons'], [
            {'sizes': '%dx%d' % (size, size), 'type': 'image/png', 'status': 200,
             'signature': PNG_SIGNATURE, 'width': size, 'height': size} for size in (192, 512)])
        # Chromium's own reading: no errors in the manifest, nothing that keeps it from being
        # installed (which takes a worker controlling the page too).
        self.wait_for_worker()
        parsed = self.driver.execute_cdp_cmd('Page.getAppManifest', {})
        self.assertEqual(parsed['errors'], [])
        self.assertEqual(parsed['url'], found['manifestUrl'])
        self.assertTrue(poll(lambda: self.driver.execute_cdp_cmd(
            'Page.getInstallabilityErrors', {})['installabilityErrors'] == [], 15),
            self.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}))

    def test_once_visited_the_page_plays_offline(self):
        server = self.serve(SITE)
        self.driver.get(server.url())
        self.wait_for_level('level 1 online')
        self.wait_for_worker()
        # No network at all: the browser offline, the server gone.
        self.driver.execute_cdp_cmd('Network.enable', {})
        self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        server.stop()
        self.driver.refresh()
        self.wait_for_level('level 1 offline')
        self.assertIsNone(self.load_problem())
        self.assertTrue(self.worker_state()['controlled'])

    def test_a_new_build_on_the_server_replaces_the_kept_one(self):
        sources = self.copy_of_site(leave_out=['sw.js'])
        site = tempfile.mkdtemp(prefix='zarvok-served-')
        self.addCleanup(shutil.rmtree, site, True)
        files = [os.path.join(sources, name) for name in PAGE_FILES if name != 'sw.js']
        make_site(site, files)
        server = self.serve(site)
        self.driver.get(server.url())
        self.wait_for_level('the first build')
        first_cache = self.wait_for_worker()

        # The next build: another page, so another version of the worker. It comes in a later
        # second than the first: the server dates files to the second and answers the browser's
        # check of the worker with Not Modified while that date has not passed.
        first_build = os.stat(os.path.join(site, 'sw.js')).st_mtime
        self.assertTrue(poll(lambda: int(time.time()) > int(first_build), 5))
        page = os.path.join(sources, 'index.html')
        with open(page, encoding='utf-8') as text:
            html = text.read()
        with open(page, 'w', encoding='utf-8') as text:
            text.write(html.replace('<head>', '<head>\n<meta name="zarvok-build" content="2">', 1))
        make_site(site, files)
        self.assertNotIn(worker_version(site), first_cache)

        # The visit after the build finds it: a new worker with its own cache, the old one gone.
        self.driver.refresh()
        second_cache = self.wait_for_worker(cache_other_than=first_cache)
        self.assertIn(worker_version(site), second_cache)
        self.driver.refresh()
        self.assertTrue(poll(lambda: self.driver.find_elements(
            By.CSS_SELECTOR, 'meta[name=zarvok-build]'), 15), 'the new build was not served')
        self.wait_for_level('the second build')

    def test_a_page_opened_as_a_file_says_it_needs_a_web_server(self):
        self.driver.get('file://' + os.path.join(SITE, 'index.html'))
        self.assertTrue(poll(self.load_problem, 15), 'no message on the page')
        self.assertIn('This page must be served by a web server: run ./web.sh, or upload the '
                      'folder build-web/site/ to a static host.', self.load_problem())

    def test_a_file_the_server_lacks_is_named_on_the_page(self):
        for name in ['index.data', 'index.wasm', 'index.js']:
            with self.subTest(missing=name):
                server = self.serve(self.copy_of_site(leave_out=[name]))
                self.driver.get(server.url())
                self.assertTrue(poll(self.load_problem, 20), 'no message on the page')
                self.assertIn('Could not load %s (404' % name, self.load_problem())
                self.assertIn('build-web/site/', self.load_problem())
                # Only the missing file is named.
                others = [other for other in ['index.data', 'index.wasm', 'index.js']
                          if other != name]
                for other in others:
                    self.assertNotIn('Could not load ' + other, self.load_problem())


if __name__ == '__main__':
    unittest.main()
