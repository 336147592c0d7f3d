// Placeholder until the file layer's units land.
