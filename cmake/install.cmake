# Installing the programs, their man pages and desktop entries, and the Debian package.
