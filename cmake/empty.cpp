// Placeholder so an empty top folder still forms a library.
