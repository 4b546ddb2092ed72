// Intentionally empty: the layer check's shared object is made of one layer's library alone.
