// The end of a game: the offer to play again, and the replay of the game that has just ended as
// a download.

// events: the queue the new game's request goes to; sound: stopped at the end; picture: takes the
// keyboard back for the new game.
export function createEndOfGame({ events, sound, picture }) {
  const ended = document.getElementById('ended');
  const replayLink = document.getElementById('downloadReplay');
  const playAgain = document.getElementById('playAgain');

  // Offers the replay of the game that has just ended (its text) as a download, in place of the
  // previous game's.
  function offerReplay(text) {
    if (replayLink.href) URL.revokeObjectURL(replayLink.href);
    replayLink.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    replayLink.hidden = false;
  }

  function show() {
    sound.stop();
    ended.hidden = false;
    playAgain.focus();
  }

  function hide() {
    ended.hidden = true;
  }

  // A new game: asked for by Play again, or by a levels file given to the page.
  function restart() {
    hide();
    picture.focus();
    events.post({ type: 'restart' });
  }
  playAgain.addEventListener('click', restart);

  return { offerReplay, show, hide, restart, isShown: () => !ended.hidden };
}
