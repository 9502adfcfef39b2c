// The page's load: says on the page why the game cannot start (the page opened as a file, or one
// of its files not served), and once the game has loaded, registers the service worker that keeps
// the page's files for playing offline. Set up before the game's script loads.

const PageFiles = ['index.js', 'index.wasm', 'index.data'];

// What the server answers for each of the page's files: a line for each that fails.
function missingFiles() {
  return Promise.all(
    PageFiles.map((name) =>
      fetch(name, { method: 'HEAD', cache: 'no-store' }).then(
        (answer) =>
          answer.ok
            ? null
            : 'Could not load ' + name + ' (' + answer.status +
              (answer.statusText ? ' ' + answer.statusText : '') + '): the server does not ' +
              'have it. Every file of build-web/site/ belongs in the same folder on the server.',
        () =>
          'Could not load ' + name + ' (no answer from the server): check the ' +
          'connection and reload the page.'
      )
    )
  ).then((lines) => lines.filter((line) => line !== null));
}

function registerWorker() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('zarvok: the page cannot be kept for offline play: ' + error);
  });
}

export function watchLoading(bridge) {
  const problem = document.getElementById('loadProblem');
  let settled = false;

  function show(lines, title) {
    if (settled) return;
    settled = true;
    if (title) problem.querySelector('h2').textContent = title;
    for (const line of lines) {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      problem.appendChild(paragraph);
    }
    problem.hidden = false;
    console.error('zarvok: ' + lines.join(' '));
  }

  // The game failed: says which file is missing, else what went wrong.
  function failed(what) {
    if (settled) return;
    const started = bridge.gameRuns();
    missingFiles().then((lines) => {
      if (lines.length > 0) show(lines);
      else if (started) show(['The game stopped: ' + what], 'The game has stopped');
      else show(['The game could not start: ' + what]);
    });
  }

  if (location.protocol === 'file:') {
    show([
      'This page must be served by a web server: run ./web.sh, or upload the folder ' +
        'build-web/site/ to a static host.',
      "Browsers do not let a page opened from a file load the game's index.wasm and " +
        'index.data.',
    ]);
  }

  bridge.whenAborted((what) => failed(String(what)));
  bridge.started.then(registerWorker);
  // The game's script not loading, and errors thrown while its files load (a failed download
  // of index.data is one); errors once the game runs are the game's to show.
  window.addEventListener(
    'error',
    (event) => {
      if (event.target instanceof HTMLScriptElement) failed('its script did not load');
      else if (event instanceof ErrorEvent && !bridge.gameRuns()) failed(event.message);
    },
    true
  );
}
