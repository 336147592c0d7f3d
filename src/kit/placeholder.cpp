// Placeholder so the library links until its units land.
