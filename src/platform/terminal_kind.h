#pragma once
// What the line editor cannot ask the terminal and must tell from where it
// runs: how the terminal treats the rows on its screen when its window
// changes size.

namespace gitmsg {

// Whether the terminal re-wraps the rows on the screen when its window
// changes size, as tmux, kitty, alacritty, VTE and most do, or keeps them
// as they are, cut at the window's edge, as xterm, st and mlterm do. Told
// from TERM and from what those three set in their programs' environment
// (with nothing in between that re-wraps); otherwise true.
bool TerminalRewraps();

}  // namespace gitmsg
