<?php get_header(); ?>
<div id="primary" class="content-area">
	<main id="main" class="site-main" role="main">
	<?php while ( have_posts() ) : the_post(); ?>
		<article id="post-<?php the_ID(); ?>" <?php post_class(); ?>>
			<header class="entry-header">
				<?php the_title( '<h1 class="entry-title">', '</h1>' ); ?>
			</header>
			<div class="entry-content">
				<?php the_content(); ?>
				<p class="upozorneni">Komentáře jsou moderovány, děkujeme za trpělivost.</p>
			</div>
			<footer class="entry-footer">
				<span class="cat-links">Rubrika: <?php the_category( ', ' ); ?></span>
			</footer>
		</article>
		<?php comments_template(); ?>
	<?php endwhile; ?>
	</main>
</div>
<?php get_sidebar(); ?>
<?php get_footer(); ?>
