#pragma once

// The post pages other features open: a post's detail, forwarding it, giving it
// peaches, a new post and a user's peach records.
namespace PostsPages {
void install();
} // namespace PostsPages
