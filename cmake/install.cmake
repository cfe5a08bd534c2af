# Installation, the manual page, shell completions and the Debian package.
