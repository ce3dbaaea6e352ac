      SUBROUTINE DSHRNK( M, X )
*     A loop whose bound its body changes: the trip count stays the one
*     computed on entry. M comes back as the last bound.
      INTEGER            M
      DOUBLE PRECISION   X( * )
      INTEGER            I, K
      K = 2
      DO 10 I = 1, M, K
         X( I ) = X( I ) + DBLE( M )
         M = M - 1
         K = K + 1
   10 CONTINUE
      RETURN
      END
