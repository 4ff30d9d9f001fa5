# Run-time files of the game, copied beside the executable.
